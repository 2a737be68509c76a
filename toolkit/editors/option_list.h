// A scrolling list of the options of a OneOfList, on its own or as a drop-down's pop-up. It reports
// kCommitted with an option's index, and kCancelled. The choice itself moves with SetValue.
#pragma once

#include <vector>

#include "toolkit/controls/option_item.h"

namespace vorn::toolkit {

class CScrollView;

class COptionList : public CControl {
 public:
  static constexpr size_t kVisibleRows = 10;

  explicit COptionList(CView& parent);

  const std::vector<COptionItem*>& items() const { return items_; }
  size_t selected() const { return selected_; }
  size_t highlight() const { return highlight_; }

  // Puts the highlight back on the chosen option and scrolls it into view.
  void ShowChoice();
  // The same, but the highlight is not shown.
  void HideHighlight();

  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundData data) override;
  void SetValue(Value value) override;
  CView* GetContentView() override { return &content_; }

  void OnReleaseElsewhere(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnMessage(ViewMessage message) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void TakeAttribute(const Attribute& attribute);
  void BuildItems();
  void FillItem(COptionItem& item, std::u16string_view option);
  void FitItem(COptionItem& item) const;
  void FitHeight();

  void SetHighlight(size_t index, bool shown);
  void MoveHighlight(size_t index);
  void ScrollToHighlight();
  bool IsAboveWindow(size_t index) const;
  bool IsBelowWindow(size_t index) const;
  void Navigate(KeyAction action);
  void PageUp();
  void PageDown();

  void Choose(size_t index);
  void StepChoice(size_t index);
  void Cancel();

  CScrollView& scroll_;
  CView& content_;
  std::vector<COptionItem*> items_;
  size_t selected_ = 0;
  size_t highlight_ = 0;
  bool highlight_shown_ = false;

  // Where these are 0, the options take the list's own colours.
  ByLook<graphics::Color> option_text_;
  ByLook<graphics::Color> option_background_;
  int32_t option_padding_ = 0;
  bool fits_options_ = true;
  bool padded_ = false;  // A height that does not follow the options has got its padding.
  bool cancel_on_release_elsewhere_ = false;
};

}  // namespace vorn::toolkit
