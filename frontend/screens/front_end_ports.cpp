#include "frontend/screens/front_end_ports.h"

#include "engine/flow/confirm_prompt.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/easy_mode.h"
#include "frontend/screens/graphical_setup.h"
#include "frontend/screens/setup_exit.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/window_state.h"

namespace vorn::frontend {
namespace {

class FrontEnd final : public engine::FrontEndPort {
 public:
  void ReadStartPageFlags() override { frontend::ReadStartPageFlags(); }
  void SignalSetupEntry() override { frontend::SignalSetupEntry(); }
  EFI_STATUS RunGraphicalSetup() override { return frontend::RunGraphicalSetup(); }
  void RunExitAction(uint16_t id) override { frontend::RunExitAction(id); }
};

class DriverRequests final : public engine::DriverRequestPort {
 public:
  void ConfirmResetWithoutSaving() override {
    frontend::RunExitAction(ExitAction::kResetWithoutSaving);
  }
  void ConfirmSaveAndExit() override { frontend::RunExitAction(ExitAction::kSaveAndExit); }
  void ConfirmExitWithoutSaving() override {
    frontend::RunExitAction(ExitAction::kExitWithoutSaving);
  }
  void ExitCurrentForm() override { frontend::ExitCurrentForm(); }
};

class EnginePages final : public engine::SetupPagesPort {
 public:
  // Pages are built when they are first shown.
  void BuildSetupPageNodes(PageId) override {}
  void ShowSetupPage(PageId page) override { frontend::ShowSetupPage(page); }
};

// The rows find the records that took the place of theirs when they are next read.
class PageRebinding final : public engine::PageObserver {
 public:
  void RebindPageNodes() override {
    MenuNode* tree = AdvancedModeTree();
    RefreshTreeValues(tree);
    ApplyTreeChanges(tree);
    // The entries of lists are copies, which no successor replaces.
    Window().lists_changed = true;
  }

  void PageRemoved(const engine::PageInfo& page) override { ReleaseRemovedPage(page); }
};

// A new language: every tree reads its texts again.
class LanguageSwitch final : public toolkit::PageSwitchPort {
 public:
  void SwitchPage() override {
    MenuNode* tree = AdvancedModeTree();
    RefreshTreeValues(tree);
    ApplyTreeChanges(tree);
  }
};

// The front end's own fields take a password whole when it is committed; a password question's
// dialog hears of each key instead.
class FrontEndTextInput final : public toolkit::TextInputPort {
 public:
  void ShowInvalidRange(toolkit::ControlOwner* owner) override {
    MenuNode* node = NodeOf(owner);
    const engine::ConfirmPrompt& prompt = engine::prompts::kInvalidInputRange;
    TellInDialog(prompt.Title(), prompt.Message());
    if (node && node->view()) FocusNode(*node);
  }

  bool WantsWholePassword(toolkit::ControlOwner* owner) override {
    const MenuNode* node = NodeOf(owner);
    return node && node->descriptor().AsFrontEndItem() != nullptr;
  }

  // The redirect window belongs to the console window, which is bound over this and answers for
  // it; below it there is no window to show.
  void ShowRedirectWindowForInput(RedirectInputMode) override {}
  void HideRedirectWindow() override {}
  bool IsRedirectWindowPressed() override { return false; }

 private:
  // The node of the tree in front that stands for the field.
  static MenuNode* NodeOf(const toolkit::ControlOwner* owner) {
    MenuNode* shown = Menus().shown_tree.get();
    return shown && owner ? shown->FindNodeByDescriptor(owner) : nullptr;
  }
};

}  // namespace

std::unique_ptr<engine::FrontEndPort> MakeFrontEnd() { return std::make_unique<FrontEnd>(); }
std::unique_ptr<engine::DriverRequestPort> MakeDriverRequests() {
  return std::make_unique<DriverRequests>();
}
std::unique_ptr<engine::SetupPagesPort> MakeSetupPages() { return std::make_unique<EnginePages>(); }
std::unique_ptr<engine::PageObserver> MakePageRebinding() {
  return std::make_unique<PageRebinding>();
}
std::unique_ptr<toolkit::PageSwitchPort> MakeLanguageSwitch() {
  return std::make_unique<LanguageSwitch>();
}
std::unique_ptr<toolkit::TextInputPort> MakeFrontEndTextInput() {
  return std::make_unique<FrontEndTextInput>();
}

}  // namespace vorn::frontend
