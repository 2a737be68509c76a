#include "frontend/screens/save_dialog.h"

#include "engine/flow/confirm_prompt.h"
#include "engine/flow/exit_actions.h"
#include "engine/variables/saving.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/screens/change_list.h"
#include "frontend/screens/dialog_frame.h"
#include "frontend/screens/favourites.h"
#include "frontend/screens/front_page.h"
#include "platform/uefi/services.h"
#include "resources/strings/common.h"
#include "resources/strings/prompts.h"
#include "resources/strings/setup.h"
#include "toolkit/core/application.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;

enum : ItemId { kScreen = 1, kCard, kTitle, kMessage, kList, kOk, kCancel };

constexpr int32_t kCardWidth = 100 * theme::kGrid;
constexpr int32_t kCardHeight = 70 * theme::kGrid;
constexpr int32_t kListTop = dialog::kInset + 10 * theme::kGrid;
constexpr int32_t kListHeight = dialog::ButtonTop(kCardHeight) - kListTop - 2 * theme::kGrid;

constexpr LayoutRecord kListDialogLayout[] = {
    dialog::Shade(kScreen),
    dialog::Card(kCard, kScreen, kCardWidth, kCardHeight),
    dialog::Heading(kTitle, kCard, kCardWidth),
    dialog::Message(kMessage, kCard, kCardWidth, dialog::kHeadingHeight),
    {kList,
     kCard,
     kOptionList,
     {dialog::kInset, kListTop, kCardWidth - 2 * dialog::kInset, kListHeight},
     theme::kOptionList,
     0,
     nullptr,
     dialog::kTakesFocus},
    dialog::FirstButton(kOk, kCard, kCardWidth, kCardHeight, strings::kOk),
    dialog::SecondButton(kCancel, kCard, kCardWidth, kCardHeight, strings::kCancel),
};

std::vector<std::u16string> ShownLines(std::vector<std::u16string> lines) {
  if (lines.empty()) lines.push_back(engine::OwnText(strings::kNoChangesMade));
  return lines;
}

// Runs the dialog; true when Ok was chosen.
bool RunListDialog(EFI_STRING_ID title, EFI_STRING_ID message, std::vector<std::u16string> lines,
                   bool has_ok) {
  const MenuTree dialog = BuildMenuTree(kListDialogLayout);
  bool ok = false;
  (*dialog)[kTitle].SetText(engine::OwnText(title));
  (*dialog)[kMessage].SetText(engine::OwnText(message));
  (*dialog)[kList].SetData(toolkit::OneOfList{ShownLines(std::move(lines))});
  (*dialog)[kOk].SetShown(has_ok);
  (*dialog)[kOk].item().on_commit = [&](const auto&) {
    ok = true;
    EndModal();
  };
  (*dialog)[kCancel].item().on_commit = [](const auto&) { EndModal(); };
  dialog->is_popup = true;
  RunModalTree(*dialog, &(*dialog)[has_ok ? kOk : kCancel].descriptor());
  return ok;
}

EFI_STATUS WriteEventLog(const std::vector<std::u16string>& lines) {
  if (lines.empty()) return EFI_SUCCESS;
  const EFI_TIME now = uefi::GetTime().ValueOr(EFI_TIME{});
  return uefi::SetVariable(kBiosEventLog, uefi::kPersistentRunTime, FormatEventLog(now, lines));
}

}  // namespace

bool SaveAndLogChanges(const std::vector<std::u16string>& lines) {
  FirstError error;
  error.Note(SaveFrontPageOrder());
  const EFI_STATUS status = engine::SaveSetupVariables();
  if (status == engine::kSaveRefused) return false;
  error.Note(status);
  if (!IsError(status)) {
    engine::Variables().changes_saved_flag = true;
    engine::Variables().defaults_loaded_flag = true;
    error.Note(WriteEventLog(lines));
  }
  // The tiles' order and the log are stored beside the settings: a save that lost either is not
  // told as a success, and Ok again stores them.
  if (IsError(error.status())) engine::ReportSaveFailure(error.status());
  return !IsError(error.status());
}

namespace {

// Ok saves and leaves setup with a reset; a save that failed keeps setup open.
void SaveExitDialogOk(const std::vector<std::u16string>& lines) {
  if (!SaveAndLogChanges(lines)) return;
  // The pin list is kept by this save alone, however the dialog was opened.
  if (const EFI_STATUS status = SavePinlist(); IsError(status)) {
    engine::ReportSaveFailure(status);
    return;
  }
  toolkit::App().Quit();
}

}  // namespace

void ShowSaveExitDialog() { ShowSaveExitDialog({}); }

void ShowSaveExitDialog(const std::function<void()>& on_ok) {
  // Built afresh at each opening, so a cancelled opening leaves nothing behind to be logged.
  const std::vector<std::u16string> lines = BuildChangeList(SetupEntryValues());
  if (!RunListDialog(strings::kSaveAndResetTitle, strings::kSaveAndResetQuestion, lines, true))
    return;
  if (on_ok) on_ok();
  SaveExitDialogOk(lines);
}

void ShowLastModified() {
  const auto log = uefi::GetVariableAlloc(kBiosEventLog);
  std::vector<std::u16string> lines;
  if (log) lines = ParseEventLog(log->data);
  RunListDialog(strings::kLastModifiedTitle, strings::kLastModifiedMessage, std::move(lines),
                false);
}

}  // namespace vorn::frontend
