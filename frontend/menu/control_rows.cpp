#include "frontend/menu/control_rows.h"

#include "engine/forms/ifr/accessors.h"
#include "engine/strings/hii_strings.h"
#include "frontend/menu/engine_commit.h"
#include "frontend/menu/menu_tree.h"
#include "post/security/password_store.h"
#include "resources/strings/passwords.h"
#include "toolkit/controls/switch.h"
#include "toolkit/core/application.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using enum toolkit::AttributeId;
using toolkit::ValueKind;

// A TEXT whose second text is this is drawn as a line between groups of settings.
constexpr std::u16string_view kSeparatorText = u":--:";

struct ValueWidget {
  toolkit::FactoryType type = kNone;
  toolkit::AttributeList style = {};
  int32_t width = 0;
  ValueKind kind = ValueKind::kNone;
};

constexpr toolkit::Attribute kTakesFocus[] = {{kFocusable, true}};
// Level with the prompt beside it.
constexpr auto kReadoutLook = theme::Extend(
    theme::kSecondaryLabel,
    {{kFixedHeight, theme::kValueHeight}, {kTextVerticalAlign, toolkit::VerticalAlign::kMiddle}});
// A field left without Enter stores what it shows, rather than show what was never stored.
constexpr toolkit::Attribute kEditsLive[] = {{kFocusable, true}, {kLiveCommit, true}};
// A value that is shown but not edited here, level with its prompt.
constexpr auto kShownValue = theme::Extend(
    theme::kRowPrompt,
    theme::TextColors({theme::kSecondaryText, theme::kSecondaryText, theme::kDisabledText,
                       theme::kSecondaryText, theme::kSecondaryText}));
// Level with a button's title, which stands in the middle of a whole row.
constexpr auto kPasswordState = theme::Extend(kShownValue, {{kFixedHeight, theme::kRowHeight}});
constexpr toolkit::Attribute kSwitchWords[] = {
    {toolkit::AttributeId::kSwitchTexts, toolkit::SwitchTexts::kOnOff}};

ValueKind NumberKind(const engine::ControlInfo& control) {
  const engine::Opcode opcode(control.opcode);
  const uint8_t flags = opcode.As<EFI_IFR_NUMERIC>().Flags;
  const bool is_signed = (flags & EFI_IFR_DISPLAY) == EFI_IFR_DISPLAY_INT_DEC;
  static constexpr ValueKind kUnsigned[] = {ValueKind::kUint8, ValueKind::kUint16,
                                            ValueKind::kUint32, ValueKind::kUint64};
  static constexpr ValueKind kSigned[] = {ValueKind::kInt8, ValueKind::kInt16, ValueKind::kInt32,
                                          ValueKind::kInt64};
  const size_t size = flags & EFI_IFR_NUMERIC_SIZE;
  return is_signed ? kSigned[size] : kUnsigned[size];
}

ValueWidget ValueWidgetFor(const engine::ControlInfo& control) {
  switch (control.type) {
    case ControlType::kOneOf:
      return {kDropDown, theme::kDropDown, theme::kValueWidth, ValueKind::kOneOf};
    case ControlType::kCheckbox:
    case ControlType::kMarkedCheckbox:
      return {kSwitch, theme::kSwitch, theme::kSwitchWidth, ValueKind::kBoolean};
    case ControlType::kNumeric:
      return {kTextInput, theme::kTextInput, theme::kValueWidth, NumberKind(control)};
    case ControlType::kString:
      return {kTextInput, theme::kTextInput, theme::kValueWidth, ValueKind::kText};
    case ControlType::kText: return {kLabel, kShownValue, theme::kValueWidth, ValueKind::kText};
    case ControlType::kDate: return {kLabel, kShownValue, theme::kValueWidth, ValueKind::kDate};
    case ControlType::kTime: return {kLabel, kShownValue, theme::kValueWidth, ValueKind::kTime};
    default: return {};
  }
}

bool IsSeparator(const engine::ControlInfo& control) {
  if (control.type != ControlType::kText) return false;
  const engine::Opcode opcode(control.opcode);
  return opcode.Is(EFI_IFR_TEXT_OP) &&
         engine::HiiText(control.handle, opcode.As<EFI_IFR_TEXT>().TextTwo) == kSeparatorText;
}

bool HasRow(const engine::ControlInfo& control) {
  switch (control.type) {
    case ControlType::kNone:
    case ControlType::kInconsistentIf:
    case ControlType::kNoSubmitIf:
    case ControlType::kRule:
    case ControlType::kOrderedList:  // No widget edits a list's order on a page.
    case ControlType::kResetButton: return false;
    default: return true;
  }
}

std::shared_ptr<EngineItem> Item(EngineItem::Role role, const ControlPtr& control) {
  return std::make_shared<EngineItem>(role, control);
}

void AddLinkRow(MenuNode& row, const ControlPtr& control, int32_t width) {
  const toolkit::Attribute focus[] = {{kFocusable, true}};
  row.Add({kControlPrompt,
           kNoItem,
           kButton,
           {0, 0, width - 2 * theme::kTextPadding, 0},
           theme::kSubmenuButton,
           0,
           nullptr,
           focus},
          Item(EngineItem::Role::kPrompt, control));
}

// The prompt opens the password dialog. Beside it stands whether a password is installed, and
// never the password, not even masked.
void AddPasswordRow(MenuNode& row, const ControlPtr& control, int32_t width) {
  const int32_t prompt_width = width - theme::kValueWidth - 2 * theme::kTextPadding - theme::kGrid;
  row.Add({kControlPrompt,
           kNoItem,
           kButton,
           {0, 0, prompt_width, 0},
           theme::kRowButton,
           0,
           nullptr,
           kTakesFocus},
          Item(EngineItem::Role::kPrompt, control));
  auto state = Item(EngineItem::Role::kReadout, control);
  state->read_text = [weak = std::weak_ptr(control)] {
    const ControlPtr shown = weak.lock();
    const bool installed = shown && post::IsPasswordInstalled(*shown);
    return engine::OwnText(installed ? strings::kPasswordInstalledValue
                                     : strings::kPasswordNotInstalledValue);
  };
  row.Add({kReadout, kNoItem, kLabel, {0, 0, theme::kValueWidth, 0}, kPasswordState},
          std::move(state));
}

void AddHeading(MenuNode& row, const ControlPtr& control, int32_t width) {
  row.Add({kControlPrompt,
           kNoItem,
           kLabel,
           {0, 0, width - 2 * theme::kTextPadding, 0},
           theme::kHeading},
          Item(EngineItem::Role::kPrompt, control));
}

void AddSeparator(MenuNode& row, int32_t width) {
  row.Add({kControlPrompt,
           kNoItem,
           kShape,
           {0, 0, width - 2 * theme::kTextPadding, 0},
           theme::kSeparator});
}

void AddSetting(MenuNode& row, const ControlPtr& control, const RowOptions& options) {
  const ValueWidget value = ValueWidgetFor(*control);
  const int32_t readouts = static_cast<int32_t>(options.readouts.size());
  const int32_t prompt_width = options.width - value.width - 2 * theme::kTextPadding -
                               (1 + readouts) * theme::kGrid - readouts * theme::kFaceWidth;
  row.Add({kControlPrompt, kNoItem, kLabel, {0, 0, prompt_width, 0}, theme::kRowPrompt},
          Item(EngineItem::Role::kPrompt, control));
  for (const auto& read : options.readouts) {
    auto readout = Item(EngineItem::Role::kReadout, control);
    readout->read_text = read;
    readout->refresh = {options.readout_seconds, options.readout_seconds};
    row.Add({kReadout, kNoItem, kLabel, {0, 0, theme::kFaceWidth, 0}, kReadoutLook},
            std::move(readout));
  }
  if (value.type == kNone) return;
  const bool editable = IsEditableControl(*control);
  const toolkit::AttributeList focus = !editable ? toolkit::AttributeList()
                                       : value.type == kTextInput
                                           ? toolkit::AttributeList(kEditsLive)
                                           : toolkit::AttributeList(kTakesFocus);
  const toolkit::AttributeList words =
      value.type == kSwitch ? toolkit::AttributeList(kSwitchWords) : toolkit::AttributeList();
  auto value_item = Item(EngineItem::Role::kValue, control);
  value_item->refresh = {options.value_seconds, options.value_seconds};
  MenuNode& shown = row.Add(
      {kControlValue, kNoItem, value.type, {0, 0, value.width, 0}, value.style, 0, nullptr, focus},
      std::move(value_item));
  shown.AddAttributes(words);
  shown.value_kind = value.kind;
}

}  // namespace

MenuNode* BuildControlRow(MenuNode& body, const ControlPtr& control, const RowOptions& options) {
  if (!control || !HasRow(*control)) return nullptr;
  auto row_item = Item(EngineItem::Role::kRow, control);
  row_item->on_focus = options.on_focus;
  MenuNode& row =
      body.Add({kControlRow, kNoItem, kComboList, {0, 0, options.width, 0}, theme::kRow},
               std::move(row_item));
  if (control->type == ControlType::kRef || control->type == ControlType::kAction) {
    AddLinkRow(row, control, options.width);
  } else if (control->type == ControlType::kPassword) {
    AddPasswordRow(row, control, options.width);
  } else if (control->type == ControlType::kSubtitle) {
    AddHeading(row, control, options.width);
  } else if (IsSeparator(*control)) {
    AddSeparator(row, options.width);
  } else {
    AddSetting(row, control, options);
  }
  return &row;
}

MenuNode* FindControlRow(MenuNode& root, const engine::ControlInfo& control) {
  MenuNode* found = nullptr;
  root.ForEachNode([&](MenuNode& node) {
    if (found || node.id() != kControlRow) return;
    EngineItem* item = node.descriptor().AsEngineItem();
    if (!item) return;
    const engine::ControlInfo& shown = *item->control();
    if (&shown == &control ||
        (shown.key == control.key && shown.skipped_opcode_count == control.skipped_opcode_count &&
         shown.page_id == control.page_id && shown.type == control.type))
      found = &node;
  });
  return found;
}

bool FocusControlRow(MenuNode& row) {
  MenuNode* target = nullptr;
  row.ForEachNode([&](MenuNode& node) {
    if (!target && &node != &row && node.descriptor().IsFocusable() && node.view()) target = &node;
  });
  if (!target || !target->view()->IsFocusable()) return false;
  FocusNode(*target);
  return toolkit::App().GetFocusedView() == target->view();
}

}  // namespace vorn::frontend
