// The text-mode setup: a page for each engine page, the setup's hot keys and the pointer's panes,
// and the way back through the pages visited. Nothing in the product starts it, since setup runs
// graphically; it exists for the pages its controls are written for.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "post/text/app/page.h"
#include "post/text/app/page_history.h"
#include "post/text/page_host.h"
#include "post/text/text_input.h"

namespace vorn::post {

enum class NavigationKind : uint8_t { kNone, kMenuBar, kLink };

class Application final : public PageHost {
 public:
  struct HotKey {
    uint16_t scan_code;
    void (Application::*run)();
  };
  struct ExitEntry {
    ExitAction action;
    void (Application::*run)();
  };

  Application();
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // A page for each engine page that has a package list. EFI_OUT_OF_RESOURCES without pages or
  // without an input source.
  EFI_STATUS Initialize();

  EFI_STATUS Draw();
  // Hot keys first, unless a question's edit is open; then the pointer's panes; then the page,
  // after which the forms that drivers changed meanwhile are taken.
  EFI_STATUS HandleAction(const TextAction& action);
  // Draws, flushes and handles one action after the other until the user leaves.
  void Run();

  void SelectPage(PageId page) override;
  void OpenPage(PageId page, EFI_QUESTION_ID focus_question) override;
  void ReopenPage(PageId page) override;
  bool IsPagePopupActive() const override;
  const engine::PageInfo* CurrentPageInfo() const override;
  std::vector<const engine::PageInfo*> PageInfos() const override { return infos_; }
  void RequestRedraw() override { redraw_ = true; }
  void Leave() override { exit_ = true; }
  void RunExitAction(ExitAction action) override;

  // Esc: back the way the user came, and from a top-level page out of setup.
  void GoBack();

  Page* CurrentPage() const;
  PageId current_page() const { return current_page_; }
  Page* page(PageId id) const { return id < pages_.size() ? pages_[id].get() : nullptr; }
  const PageHistory& history() const { return history_; }
  bool exit() const { return exit_; }
  bool redraw() const { return redraw_; }
  NavigationKind navigation_kind() const { return navigation_kind_; }

 private:
  void AddPage(std::shared_ptr<const engine::PageInfo> info);
  std::unique_ptr<Page> MakePage(std::shared_ptr<const engine::PageInfo> info);
  void ListPages();
  std::optional<PageId> FirstBarPage() const;
  // Forms that drivers added, changed or removed, taken in between actions.
  void ApplyPackageChanges();
  void ChangePage(PageId page, NavigationKind kind);
  bool HandleHotKey(const TextAction& action);
  bool HandleHotClick(const TextAction& action);
  void HotClickMainPane(const TextAction& action);
  void HotClickHelpPane(const TextAction& action, size_t row_in_pane);
  EFI_STATUS BackFromSubPage();

  // What the hot keys and the legend's lines do.
  void ShowGeneralHelp();
  void LoadPreviousValues();
  void LoadOptimizedDefaults();
  void SaveAndExit();
  void IgnoreKey() {}
  void ExitWithoutSaving();
  void SaveValues();
  void SaveAndReset();
  void ResetWithoutSaving();

  static const std::array<HotKey, 13> kSetupHotKeys;
  static const std::array<ExitEntry, 7> kExitActions;

  ScopedAction action_;
  std::vector<std::unique_ptr<Page>> pages_;
  std::vector<const engine::PageInfo*> infos_;
  PageHistory history_{&infos_};
  PageId current_page_ = kRootPage;
  bool redraw_ = true;
  bool exit_ = false;
  NavigationKind navigation_kind_ = NavigationKind::kNone;
};

}  // namespace vorn::post
