#include "frontend/screens/clock_dialog.h"

#include "engine/strings/hii_strings.h"
#include "frontend/menu/control_events.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/screens/dialog_frame.h"
#include "platform/base/calendar.h"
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

constexpr int32_t kCardWidth = 70 * theme::kGrid;
constexpr int32_t kCardHeight = 52 * theme::kGrid;
constexpr int32_t kLabelWidth = 16 * theme::kGrid;
constexpr int32_t kFieldLeft = dialog::kInset + kLabelWidth;
constexpr int32_t kRowHeight = 5 * theme::kGrid;
constexpr int32_t kDateTop = dialog::kInset + 16 * theme::kGrid;
// Two rows apart, with room below the date for its open panel.
constexpr int32_t kTimeTop = kDateTop + 2 * kRowHeight;

constexpr LayoutRecord Row(ItemId id, toolkit::FactoryType type, int32_t top, EFI_STRING_ID text) {
  if (type == kLabel)
    return {id, kCard, kLabel, {dialog::kInset, top, kLabelWidth, kRowHeight}, theme::kLabel, text};
  return {id,
          kCard,
          type,
          {kFieldLeft, top, 0, 0},
          theme::kDateTimeEditor,
          0,
          nullptr,
          dialog::kTakesFocus};
}

constexpr LayoutRecord kClockLayout[] = {
    dialog::Shade(kScreen),
    dialog::Card(kCard, kScreen, kCardWidth, kCardHeight),
    dialog::Heading(kTitle, kCard, kCardWidth, strings::kClockTitle),
    dialog::Message(kMessage, kCard, kCardWidth, 2 * dialog::kHeadingHeight,
                    strings::kClockMessage),
    Row(kDateLabel, kLabel, kDateTop, strings::kClockDate),
    Row(kDateField, kDateEditor, kDateTop, 0),
    Row(kTimeLabel, kLabel, kTimeTop, strings::kClockTime),
    Row(kTimeField, kTimeEditor, kTimeTop, 0),
    dialog::FirstButton(kSave, kCard, kCardWidth, kCardHeight, strings::kClockSave),
    dialog::SecondButton(kCancel, kCard, kCardWidth, kCardHeight, strings::kClockCancel),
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

// An editor's "Set" gives its three fields; the other three stay as they are. What the clock
// cannot keep is shown as it will be written.
template <auto... kFields>
void TakeFields(MenuNode& dialog, const toolkit::ControlEvent& event) {
  const auto* picked = std::get_if<EFI_TIME>(&event.value);
  if (!picked) return;
  EFI_TIME& time = ClockDialog().time;
  ((time.*kFields = picked->*kFields), ...);
  LimitEditedTime(time);
  ClockDialog().live = false;
  ShowTime(dialog);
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
  root[kDateField].item().on_commit = [&root](const toolkit::ControlEvent& event) {
    TakeFields<&EFI_TIME::Year, &EFI_TIME::Month, &EFI_TIME::Day>(root, event);
  };
  root[kTimeField].item().on_commit = [&root](const toolkit::ControlEvent& event) {
    TakeFields<&EFI_TIME::Hour, &EFI_TIME::Minute, &EFI_TIME::Second>(root, event);
  };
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
