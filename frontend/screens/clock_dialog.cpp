#include "frontend/screens/clock_dialog.h"

#include <array>

#include "engine/variables/saving.h"
#include "frontend/menu/control_events.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/screens/dialog_frame.h"
#include "platform/base/calendar.h"
#include "platform/base/global.h"
#include "platform/uefi/services.h"
#include "resources/strings/setup.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using enum ClockPart;

constexpr size_t kFieldCount = 6;
constexpr size_t kFieldsPerRow = 3;

enum : ItemId {
  kScreen = 1,
  kCard,
  kTitle,
  kMessage,
  kSave,
  kCancel,
  kFirstLabel = kFirstClockField + kFieldCount,
  kFirstSeparator = kFirstLabel + kFieldCount,
};

// The years that the year field takes. That is more than the clock keeps; the dialog then holds
// the year to the clock's years, and the day to what the month has.
constexpr uint16_t kFirstTypedYear = 1970;
constexpr uint16_t kLastTypedYear = 2999;

struct ClockField {
  ClockPart part;
  EFI_STRING_ID label;
};

struct ClockRow {
  std::array<ClockField, kFieldsPerRow> fields;
  EFI_STRING_ID separator;
};

// The date reads month / day / year, the time hour : minute : second.
constexpr ClockRow kDateRow{
    {{{kMonth, strings::kClockMonth}, {kDay, strings::kClockDate}, {kYear, strings::kClockYear}}},
    strings::kClockDateSeparator};
constexpr ClockRow kTimeRow{{{{kHour, strings::kClockHour},
                              {kMinute, strings::kClockMinute},
                              {kSecond, strings::kClockSecond}}},
                            strings::kClockTimeSeparator};

constexpr int32_t kCardWidth = 70 * theme::kGrid;
constexpr int32_t kCardHeight = 46 * theme::kGrid;
constexpr int32_t kFieldWidth = 10 * theme::kGrid;
constexpr int32_t kSeparatorWidth = 3 * theme::kGrid;
constexpr int32_t kRowWidth = kFieldsPerRow * kFieldWidth + (kFieldsPerRow - 1) * kSeparatorWidth;
constexpr int32_t kRowLeft = (kCardWidth - kRowWidth) / 2;
constexpr int32_t kLabelHeight = 3 * theme::kGrid;
constexpr int32_t kRowHeight = kLabelHeight + theme::kValueHeight;
constexpr int32_t kRowGap = 3 * theme::kGrid;
constexpr int32_t kDateTop = dialog::kMessageTop + 8 * theme::kGrid;
constexpr int32_t kTimeTop = kDateTop + kRowHeight + kRowGap;
static_assert(kTimeTop + kRowHeight < dialog::ButtonTop(kCardHeight));

constexpr toolkit::Attribute kCentred[] = {
    {toolkit::AttributeId::kTextAlign, toolkit::Alignment::kCenter}};
// A field's value is taken when the focus leaves it, as well as on Enter.
constexpr toolkit::Attribute kEditsInPlace[] = {{toolkit::AttributeId::kFocusable, true},
                                                {toolkit::AttributeId::kLiveCommit, true}};

constexpr size_t kHeaderRecords = 4;
constexpr size_t kRecordsPerRow = 2 * kFieldsPerRow + (kFieldsPerRow - 1);
constexpr size_t kButtonRecords = 2;
using ClockLayout = std::array<LayoutRecord, kHeaderRecords + 2 * kRecordsPerRow + kButtonRecords>;

constexpr ItemId Offset(ClockPart part) { return static_cast<ItemId>(part); }

// Each field with its label above it, and the separator between one field and the next.
constexpr void AddRow(ClockLayout& layout, size_t& next, const ClockRow& row, int32_t top,
                      ItemId first_separator) {
  for (size_t column = 0; column < kFieldsPerRow; ++column) {
    const ClockField& field = row.fields[column];
    const int32_t x = kRowLeft + static_cast<int32_t>(column) * (kFieldWidth + kSeparatorWidth);
    const int32_t field_top = top + kLabelHeight;
    layout[next++] = {kFirstLabel + Offset(field.part),
                      kCard,
                      kLabel,
                      {x, top, kFieldWidth, kLabelHeight},
                      theme::kLabel,
                      field.label,
                      nullptr,
                      kCentred};
    layout[next++] = {ClockFieldItem(field.part),
                      kCard,
                      kTextInput,
                      {x, field_top, kFieldWidth, theme::kValueHeight},
                      theme::kTextInput,
                      0,
                      nullptr,
                      kEditsInPlace};
    if (column + 1 == kFieldsPerRow) break;
    layout[next++] = {first_separator + static_cast<ItemId>(column),
                      kCard,
                      kLabel,
                      {x + kFieldWidth, field_top, kSeparatorWidth, theme::kValueHeight},
                      theme::kRowLabel,
                      row.separator,
                      nullptr,
                      kCentred};
  }
}

constexpr ClockLayout MakeClockLayout() {
  ClockLayout layout{};
  size_t next = 0;
  layout[next++] = dialog::Shade(kScreen);
  layout[next++] = dialog::Card(kCard, kScreen, kCardWidth, kCardHeight);
  layout[next++] = dialog::Heading(kTitle, kCard, kCardWidth, strings::kClockTitle);
  layout[next++] = dialog::Message(kMessage, kCard, kCardWidth, 2 * dialog::kHeadingHeight,
                                   strings::kClockMessage);
  AddRow(layout, next, kDateRow, kDateTop, kFirstSeparator);
  AddRow(layout, next, kTimeRow, kTimeTop, kFirstSeparator + kFieldsPerRow - 1);
  layout[next++] = dialog::FirstButton(kSave, kCard, kCardWidth, kCardHeight, strings::kClockSave);
  layout[next++] =
      dialog::SecondButton(kCancel, kCard, kCardWidth, kCardHeight, strings::kClockCancel);
  return layout;
}

constexpr ClockLayout kClockLayout = MakeClockLayout();

uint64_t FieldOf(const EFI_TIME& time, ClockPart part) {
  switch (part) {
    case kYear: return time.Year;
    case kMonth: return time.Month;
    case kDay: return time.Day;
    case kHour: return time.Hour;
    case kMinute: return time.Minute;
    case kSecond: return time.Second;
  }
  return 0;
}

// The fields' ranges keep what is typed within what the widgets hold.
void SetField(EFI_TIME& time, ClockPart part, uint64_t value) {
  switch (part) {
    case kYear: time.Year = static_cast<uint16_t>(value); break;
    case kMonth: time.Month = static_cast<uint8_t>(value); break;
    case kDay: time.Day = static_cast<uint8_t>(value); break;
    case kHour: time.Hour = static_cast<uint8_t>(value); break;
    case kMinute: time.Minute = static_cast<uint8_t>(value); break;
    case kSecond: time.Second = static_cast<uint8_t>(value); break;
  }
}

toolkit::NumberRange RangeOf(const EFI_TIME& time, ClockPart part) {
  constexpr uint64_t kStep = 1;
  const auto range = [](uint64_t first, uint64_t last) {
    return toolkit::NumberRange{first, last, kStep, toolkit::DisplayFormat::kUnsignedDecimal};
  };
  switch (part) {
    case kYear: return range(kFirstTypedYear, kLastTypedYear);
    case kMonth: return range(1, kLastMonth);
    case kDay: return range(1, DaysInMonth(time.Year, time.Month));
    case kHour: return range(0, kLastHour);
    case kMinute:
    case kSecond: return range(0, kLastMinute);
  }
  return {};
}

// Whatever the buffer holds now, in every field, the day's range with it.
void ShowTime(MenuNode& dialog) {
  RefreshTreeValues(&dialog);
  ApplyTreeChanges(&dialog);
}

// Once a second: follow the clock until a field is edited.
void DateTimeTick(MenuNode& dialog) {
  ClockDialogState& state = ClockDialog();
  if (!state.live) return;
  if (const auto now = uefi::GetTime()) state.time = *now;
  ShowTime(dialog);
}

// The first edit of a field stops the fields following the clock. What the clock cannot keep of
// a committed value is shown as it will be written.
void DateTimeFieldEvent(MenuNode& dialog, ClockPart part, std::optional<uint64_t> committed) {
  if (!committed) {
    ClockDialog().live = false;
    return;
  }
  EFI_TIME& time = ClockDialog().time;
  SetField(time, part, *committed);
  LimitEditedTime(time);
  ShowTime(dialog);
}

void BindField(MenuNode& dialog, ClockPart part) {
  MenuNode& node = dialog[ClockFieldItem(part)];
  FrontEndItem& field = node.item();
  node.value_kind = part == kYear ? toolkit::ValueKind::kUint16 : toolkit::ValueKind::kUint8;
  field.read_value = [part] { return toolkit::Value(FieldOf(ClockDialog().time, part)); };
  field.read_data = [part] { return toolkit::BoundData(RangeOf(ClockDialog().time, part)); };
  field.on_editing = [&dialog, part] { DateTimeFieldEvent(dialog, part, std::nullopt); };
  field.on_commit = [&dialog, part](const toolkit::ControlEvent& event) {
    DateTimeFieldEvent(dialog, part, NumberOf(event));
  };
}

// "Save" writes what the fields show. A clock that refuses the time keeps its own: the user is
// told, and the dialog stays open with the fields as they were, to try again or cancel.
void DateTimeSave() {
  if (const EFI_STATUS status = uefi::SetTime(ClockDialog().time); IsError(status)) {
    engine::ReportSaveFailure(status);
    return;
  }
  EndModal();
}

// Afresh at each opening, on the time read last.
MenuTree BuildDateTimeDialog() {
  MenuTree dialog = BuildMenuTree(kClockLayout);
  MenuNode& root = *dialog;
  root.item().on_tick = [&root] { DateTimeTick(root); };
  for (const ClockRow& row : {kDateRow, kTimeRow}) {
    for (const ClockField& field : row.fields) BindField(root, field.part);
  }
  root[kSave].item().on_commit = [](const auto&) { DateTimeSave(); };
  root[kCancel].item().on_commit = [](const auto&) { EndModal(); };
  dialog->is_popup = true;
  return dialog;
}

}  // namespace

ClockDialogState& ClockDialog() { return Global<ClockDialogState>(); }

void ShowDateTimeDialog() {
  ClockDialogState& state = ClockDialog();
  state.live = true;
  if (const auto now = uefi::GetTime()) state.time = *now;

  const MenuTree dialog = BuildDateTimeDialog();
  MenuNode& root = *dialog;
  // The focus starts on the first field, or the keys would still reach the window behind.
  RunModalTree(root, &root[ClockFieldItem(kDateRow.fields.front().part)].descriptor());
}

}  // namespace vorn::frontend
