// The controls that lead to other pages rather than edit a value: the bar of top-level page
// titles above a page, and a form's links.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/forms/records.h"
#include "post/text/app/question_control.h"

namespace vorn::post {

// A form set whose first form leads to the others shows those as its top level: the page that
// holds their links, when there is one.
std::optional<PageId> TabsPage(std::span<const engine::PageInfo* const> pages);
// Whether the bar lists the page: a top-level page, or one that the tabs page leads to.
bool IsBarPage(const engine::PageInfo& page, std::span<const engine::PageInfo* const> pages);

// One listed page of the bar.
struct MenuBarItem {
  EFI_HII_HANDLE handle;
  PageId page_id;
  EFI_STRING_ID title_id;
};

class MenuBarControl : public Control {
 public:
  // The bar of the page `own_page`, listing the top-level pages that there are now.
  explicit MenuBarControl(PageId own_page);

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  // The bar never has the focus, so that Up and Down stay the question pane's.
  bool SetFocus(bool focus) override { return !focus; }

  // Takes the list of pages again, as they come and go.
  void Rebuild();

  const std::vector<MenuBarItem>& items() const { return items_; }
  size_t current_item() const { return current_item_; }
  bool sub_page_mode() const { return sub_page_mode_; }

 private:
  // The part of the bar that is shown: its first title, how many, which bar page and of how many
  // breaks.
  struct BarPage {
    size_t first_shown = 0;
    size_t shown_count = 0;
    size_t bar_page = 0;
    size_t bar_page_breaks = 0;
  };
  size_t BarWidth() const;
  size_t ItemCells(const MenuBarItem& item) const;
  BarPage LayOut() const;

  PageId own_page_;
  std::vector<MenuBarItem> items_;
  size_t current_item_ = 0;
  bool sub_page_mode_ = false;
};

// A link: "► prompt". Enter opens its page.
class SubmenuControl : public QuestionControl {
 public:
  using QuestionControl::QuestionControl;

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  size_t Height() const override;

 private:
  std::u16string Text() const;
  EFI_STATUS Activate();

  uint8_t refresh_countdown_ = record_->refresh_interval;
};

}  // namespace vorn::post
