#include "frontend/screens/clock_dialog.h"

#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "platform/base/global.h"
#include "platform/uefi/services.h"
#include "resources/strings/setup.h"
#include "toolkit/editors/date_time_editor.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using enum toolkit::AttributeId;

enum : ItemId {
  kScreen = 1,
  kCard,
  kTitle,
  kMessage,
  kDateLabel,
  kDateField,
  kTimeLabel,
  kTimeField,
  kSave,
  kCancel
};

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr int32_t kCardWidth = 70 * theme::kGrid;
constexpr int32_t kCardHeight = 52 * theme::kGrid;
constexpr int32_t kInset = 3 * theme::kGrid;
constexpr int32_t kLabelWidth = 16 * theme::kGrid;
constexpr int32_t kFieldLeft = kInset + kLabelWidth;
constexpr int32_t kRowHeight = 5 * theme::kGrid;
constexpr int32_t kDateTop = kInset + 16 * theme::kGrid;
// A row apart, with room below the date for its open panel.
constexpr int32_t kTimeTop = kDateTop + 2 * kRowHeight;
constexpr int32_t kButtonTop = kCardHeight - kInset - theme::kPushButtonHeight;
constexpr toolkit::Attribute kTakesFocus[] = {{kFocusable, true}};

constexpr LayoutRecord kClockLayout[] = {
    {kScreen, kNoItem, kSlidingPage, kWholeScreen, theme::kDialogScreen},
    {kCard,
     kScreen,
     kPage,
     {(kScreenWidth - kCardWidth) / 2, (kScreenHeight - kCardHeight) / 2, kCardWidth, kCardHeight},
     theme::kDialogCard},
    {kTitle,
     kCard,
     kLabel,
     {kInset, kInset, kCardWidth - 2 * kInset, 4 * theme::kGrid},
     theme::kHeading,
     strings::kClockTitle},
    {kMessage,
     kCard,
     kLabel,
     {kInset, kInset + 5 * theme::kGrid, kCardWidth - 2 * kInset, 8 * theme::kGrid},
     theme::kLabel,
     strings::kClockMessage},
    {kDateLabel,
     kCard,
     kLabel,
     {kInset, kDateTop, kLabelWidth, kRowHeight},
     theme::kLabel,
     strings::kClockDate},
    {kDateField,
     kCard,
     kDateEditor,
     {kFieldLeft, kDateTop, 0, 0},
     theme::kDateTimeEditor,
     0,
     nullptr,
     kTakesFocus},
    {kTimeLabel,
     kCard,
     kLabel,
     {kInset, kTimeTop, kLabelWidth, kRowHeight},
     theme::kLabel,
     strings::kClockTime},
    {kTimeField,
     kCard,
     kTimeEditor,
     {kFieldLeft, kTimeTop, 0, 0},
     theme::kDateTimeEditor,
     0,
     nullptr,
     kTakesFocus},
    {kSave,
     kCard,
     kButton,
     {kCardWidth - kInset - 2 * theme::kPushButtonWidth - theme::kGrid, kButtonTop, 0, 0},
     theme::kPrimaryButton,
     strings::kClockSave,
     nullptr,
     kTakesFocus},
    {kCancel,
     kCard,
     kButton,
     {kCardWidth - kInset - theme::kPushButtonWidth, kButtonTop, 0, 0},
     theme::kButton,
     strings::kClockCancel,
     nullptr,
     kTakesFocus},
};

bool IsEditing(const MenuNode& field) {
  const auto* editor = field.WidgetAs<toolkit::CDateTimeEditor>();
  return editor && editor->IsOpen();
}

void ShowTime(MenuNode& dialog) {
  dialog[kDateField].SetValue(ClockDialog().time);
  dialog[kTimeField].SetValue(ClockDialog().time);
  ApplyTreeChanges(&dialog);
}

// Once a second: follow the clock until a field is opened for editing.
void Tick(MenuNode& dialog) {
  ClockDialogState& state = ClockDialog();
  if (IsEditing(dialog[kDateField]) || IsEditing(dialog[kTimeField])) state.live = false;
  if (!state.live) return;
  if (const auto now = uefi::GetTime()) state.time = *now;
  ShowTime(dialog);
}

void TakeDate(const toolkit::ControlEvent& event) {
  const auto* picked = std::get_if<EFI_TIME>(&event.value);
  if (!picked) return;
  EFI_TIME& time = ClockDialog().time;
  time.Year = picked->Year;
  time.Month = picked->Month;
  time.Day = picked->Day;
  ClockDialog().live = false;
}

void TakeTime(const toolkit::ControlEvent& event) {
  const auto* picked = std::get_if<EFI_TIME>(&event.value);
  if (!picked) return;
  EFI_TIME& time = ClockDialog().time;
  time.Hour = picked->Hour;
  time.Minute = picked->Minute;
  time.Second = picked->Second;
  ClockDialog().live = false;
}

}  // namespace

ClockDialogState& ClockDialog() { return Global<ClockDialogState>(); }

void ShowDateTimeDialog() {
  ClockDialogState& state = ClockDialog();
  state.live = true;
  if (const auto now = uefi::GetTime()) state.time = *now;

  const MenuTree dialog = BuildMenuTree(kClockLayout);
  MenuNode& root = *dialog;
  ShowTime(root);
  root.item().on_tick = [&root] { Tick(root); };
  root[kDateField].item().on_commit = TakeDate;
  root[kTimeField].item().on_commit = TakeTime;
  root[kSave].item().on_commit = [](const auto&) {
    // A clock that refuses the time keeps its own; there is nothing to tell the user beyond that.
    EFI_TIME time = ClockDialog().time;
    IgnoreError(uefi::Runtime().SetTime(&time));
    EndModal();
  };
  root[kCancel].item().on_commit = [](const auto&) { EndModal(); };
  dialog->is_popup = true;
  // The focus starts on the date, or the keys would still reach the window behind.
  RunModalTree(root, &root[kDateField].descriptor());
}

}  // namespace vorn::frontend
