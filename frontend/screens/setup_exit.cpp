#include "frontend/screens/setup_exit.h"

#include "engine/flow/confirm_prompt.h"
#include "engine/flow/exit_actions.h"
#include "engine/variables/defaults.h"
#include "engine/variables/ports.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/flash_page.h"
#include "frontend/screens/save_dialog.h"
#include "frontend/screens/screen_capture.h"
#include "frontend/screens/tuning_wizard.h"
#include "resources/strings/common.h"
#include "resources/strings/setup.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using enum toolkit::AttributeId;

enum : ItemId { kConfirmScreen = 1, kConfirmCard, kConfirmTitle, kConfirmMessage, kYes, kNo };

constexpr int32_t kCardWidth = 60 * theme::kGrid;
constexpr int32_t kCardHeight = 30 * theme::kGrid;
constexpr int32_t kInset = 3 * theme::kGrid;
constexpr int32_t kButtonTop = kCardHeight - kInset - theme::kPushButtonHeight;
constexpr toolkit::Attribute kTakesFocus[] = {{kFocusable, true}};

constexpr LayoutRecord kConfirmLayout[] = {
    {kConfirmScreen, kNoItem, kSlidingPage, kWholeScreen, theme::kDialogScreen},
    {kConfirmCard,
     kConfirmScreen,
     kPage,
     {(1024 - kCardWidth) / 2, (768 - kCardHeight) / 2, kCardWidth, kCardHeight},
     theme::kDialogCard},
    {kConfirmTitle,
     kConfirmCard,
     kLabel,
     {kInset, kInset, kCardWidth - 2 * kInset, 4 * theme::kGrid},
     theme::kHeading},
    {kConfirmMessage,
     kConfirmCard,
     kLabel,
     {kInset, kInset + 5 * theme::kGrid, kCardWidth - 2 * kInset, 12 * theme::kGrid},
     theme::kLabel},
    {kYes,
     kConfirmCard,
     kButton,
     {kCardWidth - kInset - 2 * theme::kPushButtonWidth - theme::kGrid, kButtonTop, 0, 0},
     theme::kPrimaryButton,
     strings::kYes,
     nullptr,
     kTakesFocus},
    {kNo,
     kConfirmCard,
     kButton,
     {kCardWidth - kInset - theme::kPushButtonWidth, kButtonTop, 0, 0},
     theme::kButton,
     strings::kNo,
     nullptr,
     kTakesFocus},
};

}  // namespace

void TellInDialog(std::u16string_view title, std::u16string_view message) {
  const MenuTree dialog = BuildMenuTree(kConfirmLayout);
  (*dialog)[kConfirmTitle].SetText(title);
  (*dialog)[kConfirmMessage].SetText(message);
  // The right-hand button answers; the other one is not needed.
  (*dialog)[kYes].SetShown(false);
  (*dialog)[kNo].SetStringId(strings::kOk);
  (*dialog)[kNo].item().on_commit = [](const auto&) { EndModal(); };
  dialog->is_popup = true;
  RunModalTree(*dialog, &(*dialog)[kNo].descriptor());
}

bool AskInDialog(std::u16string_view title, std::u16string_view message) {
  const MenuTree dialog = BuildMenuTree(kConfirmLayout);
  bool answer = false;
  (*dialog)[kConfirmTitle].SetText(title);
  (*dialog)[kConfirmMessage].SetText(message);
  (*dialog)[kYes].item().on_commit = [&](const auto&) {
    answer = true;
    EndModal();
  };
  (*dialog)[kNo].item().on_commit = [](const auto&) { EndModal(); };
  dialog->is_popup = true;
  RunModalTree(*dialog, &(*dialog)[kNo].descriptor());
  return answer;
}

namespace {

// While setup's window is open it asks there; before and after, the text console asks.
class GraphicalPrompts final : public engine::PromptPort {
 public:
  explicit GraphicalPrompts(std::unique_ptr<engine::PromptPort> text) : text_(std::move(text)) {}

  bool Confirm(const engine::ConfirmPrompt& prompt) override {
    if (!toolkit::CDesktop::GetInstance().IsOpen()) return text_->Confirm(prompt);
    return AskInDialog(prompt.Title(), prompt.Message());
  }
  engine::AccessLevel PromptSystemPassword(uint32_t attempts) override {
    return text_->PromptSystemPassword(attempts);
  }
  void SetSystemAccess(engine::AccessLevel level) override { text_->SetSystemAccess(level); }

 private:
  std::unique_ptr<engine::PromptPort> text_;
};

void LeaveSetup() { toolkit::App().Quit(); }

void ShowChangedValues() {
  RefreshTreeValues(AdvancedModeTree());
  ApplyTreeChanges(AdvancedModeTree());
}

bool AskFirst(const engine::ConfirmPrompt& prompt) {
  return Port<engine::PromptPort>().Confirm(prompt);
}

void ResetWithoutSaving() {
  if (!AskFirst(engine::prompts::kResetWithoutSaving)) return;
  engine::Variables().changes_saved_flag = false;
  engine::Variables().defaults_loaded_flag = true;
  LeaveSetup();
}

void SaveUserDefaults() {
  if (!AskFirst(engine::prompts::kSaveUserDefaults)) return;
  if (!IsError(engine::SaveUserDefaults())) engine::Variables().changes_saved_flag = true;
}

void RestoreUserDefaults() {
  if (!AskFirst(engine::prompts::kRestoreUserDefaults)) return;
  engine::RestoreUserDefaults();
  ShowChangedValues();
}

class SetupHotKeys final : public HotKeyPort {
 public:
  void DispatchSetupHotKey(const KeyRecord& key) override {
    if (key.shift_state != 0 && key.shift_state != EFI_SHIFT_STATE_VALID) return;
    if (key.scan_code == SCAN_F12) return CaptureScreen();
    if (!IsShown(AdvancedModeTree())) return;
    switch (key.scan_code) {
      case SCAN_F2: return RunExitAction(ExitAction::kLoadPreviousValues);
      case SCAN_F5: return RunExitAction(ExitAction::kLoadOptimizedDefaults);
      case SCAN_F6: return FanPageHotKey();
      case SCAN_F10: return RunExitAction(ExitAction::kSaveAndReset);
      case SCAN_F11: return TuningWizardHotKey();
      default: return;
    }
  }
};

}  // namespace

void RunExitAction(ExitAction action) {
  using enum ExitAction;
  switch (action) {
    case kSaveAndExit:
      // A save that a check refused keeps setup open: the user has been told why.
      if (engine::SaveChanges(&engine::prompts::kSaveAndExit)) LeaveSetup();
      return;
    case kSaveAndReset: return ShowSaveExitDialog();
    case kExitWithoutSaving:
      if (engine::ExitWithoutSaving()) LeaveSetup();
      return;
    case kResetWithoutSaving: return ResetWithoutSaving();
    case kSaveValues:
      if (engine::SaveChanges(&engine::prompts::kSaveValues))
        engine::Variables().changes_saved_flag = true;
      return;
    case kLoadPreviousValues:
      if (engine::LoadPreviousValues(&engine::prompts::kLoadPreviousValues)) ShowChangedValues();
      return;
    case kLoadOptimizedDefaults:
      engine::LoadOptimizedDefaults(&engine::prompts::kLoadOptimizedDefaults);
      return ShowChangedValues();
    case kSaveUserDefaults: return SaveUserDefaults();
    case kRestoreUserDefaults: return RestoreUserDefaults();
    case kOpenFlashUtility: return RunFlashUtility();
  }
}

void BindExitPorts() {
  BindPortOver<engine::PromptPort, GraphicalPrompts>();
  BindPort<HotKeyPort, SetupHotKeys>();
}

}  // namespace vorn::frontend
