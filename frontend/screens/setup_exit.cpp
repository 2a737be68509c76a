#include "frontend/screens/setup_exit.h"

#include "engine/flow/confirm_prompt.h"
#include "engine/flow/exit_actions.h"
#include "engine/variables/defaults.h"
#include "engine/variables/ports.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/refresh.h"
#include "frontend/menu/session.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/boot_menus.h"
#include "frontend/screens/dialog_frame.h"
#include "frontend/screens/easy_mode.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/favourites.h"
#include "frontend/screens/flash_page.h"
#include "frontend/screens/front_page.h"
#include "frontend/screens/graphical_setup.h"
#include "frontend/screens/save_dialog.h"
#include "frontend/screens/screen_capture.h"
#include "frontend/screens/search.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/tuning_wizard.h"
#include "platform/base/text.h"
#include "post/core/key_actions.h"
#include "resources/strings/common.h"
#include "resources/strings/exits.h"
#include "resources/strings/setup.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "utilities/board_info.h"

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

// The general help: a list of every key, taller than a question.
enum : ItemId { kHelpScreen = 1, kHelpCard, kHelpTitle, kHelpKeys, kHelpOk };
constexpr int32_t kHelpWidth = 60 * theme::kGrid;
constexpr int32_t kHelpHeight = 60 * theme::kGrid;
constexpr int32_t kHelpKeysHeight =
    dialog::ButtonTop(kHelpHeight) - theme::kGrid - dialog::kMessageTop;
constexpr LayoutRecord kHelpLayout[] = {
    dialog::Shade(kHelpScreen),
    dialog::Card(kHelpCard, kHelpScreen, kHelpWidth, kHelpHeight),
    dialog::Heading(kHelpTitle, kHelpCard, kHelpWidth, strings::kGeneralHelpTitle),
    dialog::Message(kHelpKeys, kHelpCard, kHelpWidth, kHelpKeysHeight, strings::kGeneralHelpKeys),
    dialog::SecondButton(kHelpOk, kHelpCard, kHelpWidth, kHelpHeight, strings::kOk),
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

// The one confirmation box of a run, and the action that its buttons carry.
struct ConfirmBox {
  MenuTree tree;
  MenuTree help;
  ExitAction action_id = ExitAction::kNotice;
  bool accepted = false;  // The answer of a modal one.
};

ConfirmBox& Box();

// Its buttons carry out, or take back, whichever action the box was last given.
MenuTree BuildGuiMessageBoxTree() {
  MenuTree tree = BuildMenuTree(kConfirmLayout);
  tree->is_popup = true;
  (*tree)[kYes].item().on_commit = [](const auto&) { RunConfirmedAction(Box().action_id); };
  (*tree)[kNo].item().on_commit = [](const auto&) { CancelConfirmedAction(Box().action_id); };
  tree->item().on_cancel = [] { CancelConfirmedAction(Box().action_id); };
  return tree;
}

ConfirmBox& Box() {
  ConfirmBox& box = Session<ConfirmBox>();
  if (!box.tree) box.tree = BuildGuiMessageBoxTree();
  return box;
}

template <const engine::ConfirmPrompt& prompt, ExitAction action>
void Confirm() {
  SetGuiMessageBoxTexts(prompt, action);
  ShowConfirmationBox();
}

// While setup's window is open it asks there; before and after, the text console asks.
class GraphicalPrompts final : public engine::PromptPort {
 public:
  explicit GraphicalPrompts(std::unique_ptr<engine::PromptPort> text) : text_(std::move(text)) {}

  bool Confirm(const engine::ConfirmPrompt& prompt) override {
    if (!toolkit::CDesktop::GetInstance().IsOpen()) return text_->Confirm(prompt);
    SetGuiMessageBoxTexts(prompt, ExitAction::kModalAnswer);
    ConfirmBox& box = Box();
    box.accepted = false;
    RunModalTree(*box.tree, &(*box.tree)[kNo].descriptor());
    return box.accepted;
  }
  engine::AccessLevel PromptSystemPassword(uint32_t attempts) override {
    return text_->PromptSystemPassword(attempts);
  }
  void SetSystemAccess(engine::AccessLevel level) override { text_->SetSystemAccess(level); }

 private:
  std::unique_ptr<engine::PromptPort> text_;
};

void LeaveSetup() { toolkit::App().Quit(); }

void RefreshPageTreeValues() {
  RefreshTreeValues(AdvancedModeTree());
  ApplyTreeChanges(AdvancedModeTree());
}

void ShowChangedValues() {
  RefreshPageTreeValues();
  RefreshMainTrees();
  ShowCurrentTree();
}

// A save that a check refused, or that failed, keeps setup open: the user has been told why.
bool SaveAll() {
  const EFI_STATUS layout = SaveFrontPageOrder();
  if (!engine::SaveChanges()) return false;
  if (IsError(layout)) engine::ReportSaveFailure(layout);
  return !IsError(layout);
}

void DiscardChanges() {
  engine::VariableState& state = engine::Variables();
  if (!state.changes_saved_flag) state.defaults_loaded_flag = false;
  engine::LoadPreviousValues();
  RefreshPageTreeValues();
  state.changes_saved_flag = false;
}

void MarkSaved() {
  RememberSetupLanguage();
  engine::Variables().changes_saved_flag = true;
}

void StorePendingBootOrder() {
  if (const auto order = TakePendingBootOrder()) {
    const EFI_STATUS status = engine::StoreBootOrder(*order);
    if (IsError(status)) engine::ReportSaveFailure(status);
  }
}

// The keys that act on the advanced-mode window only.
template <void (*action)()>
void OnAdvancedMode() {
  if (IsShown(AdvancedModeTree())) action();
}

// The keys that act on the page of either mode.
template <void (*action)()>
void OnEitherMode() {
  if (IsShown(EasyModeTree()) || IsShown(AdvancedModeTree())) action();
}

void AskPreviousValues() { RunExitAction(ExitAction::kLoadPreviousValues); }
void AskOptimizedDefaults() { RunExitAction(ExitAction::kLoadOptimizedDefaults); }
void ShowGeneralHelp() {
  ConfirmBox& box = Box();
  if (!box.help) {
    box.help = BuildMenuTree(kHelpLayout);
    box.help->is_popup = true;
    const auto close = [] { RunConfirmedAction(ExitAction::kGeneralHelp); };
    (*box.help)[kHelpOk].item().on_commit = [close](const auto&) { close(); };
    box.help->item().on_cancel = close;
  }
  ShowMenuTree(box.help.get(), &(*box.help)[kHelpOk].descriptor());
}

constexpr void (*PreviousValuesHotKey)() = OnAdvancedMode<AskPreviousValues>;

// Easy mode asks its own way, since a boot order dragged there is dropped with a Yes.
void OptimizedDefaultsHotKey() {
  if (IsShown(EasyModeTree())) return QvDefaultsButton();
  if (IsShown(AdvancedModeTree())) AskOptimizedDefaults();
}

// On the window, Esc leaves through the front page; on anything else it closes what is shown.
void EscapeHotKey() {
  if (IsShown(AdvancedModeTree())) return AskToLeaveToFrontPage();
  DismissDialog();
}

constexpr SetupHotKeyEntry kSetupHotKeys[] = {
    {SCAN_F3, OnEitherMode<PinlistHotKey>},
    {SCAN_F4, OnEitherMode<LightingHotKey>},
    {SCAN_F7, OnEitherMode<ModeSwitchHotKey>},
    {SCAN_F8, BootOverrideKeyHandler},
    {SCAN_F9, OnEitherMode<SearchHotKey>},
    {SCAN_F12, ScreenCaptureHotKey},
    {SCAN_F6, FanPageHotKey},
    {SCAN_F10, OnEitherMode<SaveExitHotKey>},
    {SCAN_F2, PreviousValuesHotKey},
    {SCAN_F5, OptimizedDefaultsHotKey},
    {SCAN_F1, GeneralHelpHotKey},
    {SCAN_ESC, EscapeHotKey},
    {SCAN_F11, TuningWizardHotKey},
};

class SetupHotKeys final : public HotKeyPort {
 public:
  void DispatchSetupHotKey(const KeyRecord& key) override { frontend::DispatchSetupHotKey(key); }
};

void SaveAndExit() {
  if (SaveAll()) LeaveSetup();
}

void SaveUserDefaults() {
  if (!IsError(engine::SaveUserDefaults())) MarkSaved();
}

constexpr void (*StartFlashUtilityAction)() = RunFlashUtility;
constexpr void (*ConfirmSaveAndExit)() =
    Confirm<engine::prompts::kSaveAndExit, ExitAction::kSaveAndExit>;
constexpr void (*ConfirmExitWithoutSaving)() =
    Confirm<engine::prompts::kExitWithoutSaving, ExitAction::kExitWithoutSaving>;
constexpr void (*ConfirmResetWithoutSaving)() =
    Confirm<engine::prompts::kResetWithoutSaving, ExitAction::kResetWithoutSaving>;
constexpr void (*ConfirmSaveSetupValues)() =
    Confirm<engine::prompts::kSaveValues, ExitAction::kSaveValues>;
constexpr void (*ConfirmLoadPreviousValues)() =
    Confirm<engine::prompts::kLoadPreviousValues, ExitAction::kLoadPreviousValues>;
constexpr void (*ConfirmLoadOptimizedDefaults)() =
    Confirm<engine::prompts::kLoadOptimizedDefaults, ExitAction::kLoadOptimizedDefaults>;
constexpr void (*ConfirmSaveUserDefaults)() =
    Confirm<engine::prompts::kSaveUserDefaults, ExitAction::kSaveUserDefaults>;
constexpr void (*ConfirmRestoreUserDefaults)() =
    Confirm<engine::prompts::kRestoreUserDefaults, ExitAction::kRestoreUserDefaults>;

constexpr ExitActionEntry kExitActions[] = {
    {ExitAction::kOpenFlashUtility, StartFlashUtilityAction},
    {ExitAction::kSaveAndExit, ConfirmSaveAndExit},
    {ExitAction::kExitWithoutSaving, ConfirmExitWithoutSaving},
    {ExitAction::kSaveAndReset, ShowSaveExitDialog},
    {ExitAction::kResetWithoutSaving, ConfirmResetWithoutSaving},
    {ExitAction::kSaveValues, ConfirmSaveSetupValues},
    {ExitAction::kLoadPreviousValues, ConfirmLoadPreviousValues},
    {ExitAction::kLoadOptimizedDefaults, ConfirmLoadOptimizedDefaults},
    {ExitAction::kSaveUserDefaults, ConfirmSaveUserDefaults},
    {ExitAction::kRestoreUserDefaults, ConfirmRestoreUserDefaults},
};

}  // namespace

void AskToExitWithoutSaving() { ConfirmExitWithoutSaving(); }

void AskToLeaveToFrontPage() {
  Confirm<engine::prompts::kExitWithoutSaving, ExitAction::kLeaveToFrontPage>();
}

std::span<const ExitActionEntry> ExitActionTable() { return kExitActions; }

void GeneralHelpHotKey() { OnAdvancedMode<ShowGeneralHelp>(); }
std::span<const SetupHotKeyEntry> SetupHotKeyTable() { return kSetupHotKeys; }

void RunExitAction(ExitAction action) {
  for (const ExitActionEntry& entry : kExitActions) {
    if (entry.id == action) return entry.handler();
  }
}

void SetGuiMessageBoxTexts(const engine::ConfirmPrompt& prompt, ExitAction action) {
  ConfirmBox& box = Box();
  box.action_id = action;
  (*box.tree)[kConfirmTitle].SetText(prompt.Title());
  (*box.tree)[kConfirmMessage].SetText(prompt.Message());
  // Notices are only read: their one button closes them.
  const bool asks = action != ExitAction::kGeneralHelp && action != ExitAction::kNotice;
  (*box.tree)[kYes].SetShown(asks);
  (*box.tree)[kNo].SetStringId(asks ? strings::kNo : strings::kOk);
  ApplyTreeChanges(box.tree.get());
}

void ShowConfirmationBox() {
  ConfirmBox& box = Box();
  ShowMenuTree(box.tree.get(), &(*box.tree)[kNo].descriptor());
}

void RunConfirmedAction(ExitAction action) {
  using enum ExitAction;
  engine::VariableState& state = engine::Variables();
  switch (action) {
    case kSaveAndExit: return SaveAndExit();
    case kSaveAndReset:
      if (!SaveAll()) return ShowCurrentTree();
      state.defaults_loaded_flag = true;
      return LeaveSetup();
    case kExitWithoutSaving: DiscardChanges(); return LeaveSetup();
    case kResetWithoutSaving:
      state.defaults_loaded_flag = true;
      state.changes_saved_flag = false;
      return LeaveSetup();
    case kSaveValues:
      if (engine::SaveChanges()) MarkSaved();
      return ShowCurrentTree();
    case kSaveUserDefaults: SaveUserDefaults(); return ShowCurrentTree();
    case kLoadPreviousValues:
      engine::LoadPreviousValues();
      engine::SetCurrentLanguageCode(AsciiFromBytes(state.setup_start_language));
      return ShowChangedValues();
    case kLoadOptimizedDefaults:
      engine::LoadOptimizedDefaults();
      utilities::SaveOcmrProfileBaseline();
      return ShowChangedValues();
    case kRestoreUserDefaults: engine::RestoreUserDefaults(); return ShowChangedValues();
    case kSaveBootOrder: StorePendingBootOrder(); return ShowFrontPage(FrontPageShow::kMakeCurrent);
    case kLeaveToFrontPage:
      DiscardChanges();
      RestoreSetupLanguage();
      return ShowFrontPage(FrontPageShow::kMakeCurrent);
    case kModalAnswer:
      Box().accepted = true;
      EndModal();
      return RefreshPageConditions(CurrentPageNode());
    case kLeaveBbsMenu: return ShowFrontPage(FrontPageShow::kShowOnly);
    case kOpenFlashUtility:
    case kGeneralHelp:
    case kNotice: return ShowCurrentTree();
  }
}

void CancelConfirmedAction(ExitAction action) {
  switch (action) {
    case ExitAction::kSaveBootOrder: return ShowMenuTree(BootOrderMenuTree());
    case ExitAction::kLeaveBbsMenu: return ShowMenuTree(BbsMenuTree());
    case ExitAction::kModalAnswer: Box().accepted = false; return EndModal();
    default: return ShowCurrentTree();
  }
}

void DispatchSetupHotKey(const KeyRecord& key) {
  for (const SetupHotKeyEntry& entry : kSetupHotKeys) {
    if (post::IsKey(key, entry.scan_code, 0)) entry.handler();
  }
}

std::unique_ptr<engine::PromptPort> MakeGraphicalPrompts(std::unique_ptr<engine::PromptPort> text) {
  return std::make_unique<GraphicalPrompts>(std::move(text));
}

std::unique_ptr<HotKeyPort> MakeSetupHotKeys() { return std::make_unique<SetupHotKeys>(); }

}  // namespace vorn::frontend
