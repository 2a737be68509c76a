#include "frontend/menu/engine_item.h"

#include <algorithm>

#include "engine/forms/ifr/accessors.h"
#include "engine/forms/questions.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/conditions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/engine_commit.h"
#include "frontend/menu/menu_node.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/special_controls.h"
#include "post/boot/device_kind.h"
#include "post/boot/option_lists.h"

namespace vorn::frontend {
namespace {

using engine::ConditionCode;
using toolkit::ControlState;

uint64_t NumberFromBytes(ByteSpan bytes) {
  uint64_t number = 0;
  const size_t width = std::min(bytes.size(), sizeof(number));
  for (size_t i = width; i > 0; --i) number = (number << 8) | bytes[i - 1];
  return number;
}

Bytes ReadQuestionBytes(const engine::ControlInfo& control) {
  Bytes bytes(engine::GetControlStorageWidth(control));
  if (bytes.empty() || IsError(engine::GetVariableValue(control.variable_index,
                                                        engine::GetQuestionOffset(control), bytes)))
    return {};
  return bytes;
}

// A text question's bytes are UCS-2, ended by a zero unless the text fills them.
std::u16string TextFromBytes(ByteSpan bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto character = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (character == 0) break;
    text.push_back(character);
  }
  return text;
}

std::u16string SecondTextOf(const engine::ControlInfo& control) {
  const engine::Opcode opcode(control.opcode);
  if (!opcode.Is(EFI_IFR_TEXT_OP)) return {};
  return engine::HiiText(control.handle, opcode.As<EFI_IFR_TEXT>().TextTwo);
}

std::u16string PromptTextOf(const engine::ControlInfo& control) {
  const engine::Opcode opcode(control.opcode);
  const EFI_STRING_ID id =
      opcode.Is(EFI_IFR_SUBTITLE_OP, EFI_IFR_TEXT_OP) ? engine::GetPromptToken(opcode) : 0;
  return engine::HiiText(control.handle, id != 0 ? id : control.prompt_id);
}

bool IsOrderQuestion(const engine::ControlInfo& control) {
  return control.variable_index == VariableIndex::kBootOrder ||
         control.variable_index == VariableIndex::kDriverOrder;
}

// Stores an option's value at the question's full width, so that no stale high bytes remain.
bool WriteOptionValue(const engine::ControlInfo& control, uint64_t value) {
  Bytes bytes(engine::GetControlStorageWidth(control));
  for (size_t i = 0; i < bytes.size() && i < sizeof(value); ++i)
    bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  return !IsError(engine::SetVariableValueQuiet(control.variable_index,
                                                engine::GetQuestionOffset(control), bytes));
}

std::optional<size_t> IndexOfValue(const std::vector<engine::Option>& options, uint64_t value,
                                   uint64_t mask) {
  const auto found = std::ranges::find_if(
      options, [&](const engine::Option& option) { return (option.value & mask) == value; });
  if (found == options.end()) return std::nullopt;
  return static_cast<size_t>(found - options.begin());
}

// A stored value that names no option is put right at once: to the standard default if that is
// an option, else to the smallest option.
std::optional<size_t> CorrectOneOfValue(const engine::ControlInfo& control,
                                        const std::vector<engine::Option>& options, uint64_t mask) {
  if (IsOrderQuestion(control)) return 0;
  if (!control.standard_default.empty()) {
    const uint64_t fallback = NumberFromBytes(control.standard_default) & mask;
    if (const auto index = IndexOfValue(options, fallback, mask);
        index && WriteOptionValue(control, fallback))
      return index;
  }
  const auto smallest = std::ranges::min_element(
      options, {}, [&](const engine::Option& option) { return option.value & mask; });
  WriteOptionValue(control, smallest->value & mask);  // Shown as chosen even if the cache refuses.
  return static_cast<size_t>(smallest - options.begin());
}

toolkit::Value OneOfValue(const engine::ControlInfo& control) {
  const ConditionCode condition = engine::EvaluateControlCondition(control);
  if (condition != ConditionCode::kNone && condition != ConditionCode::kGrayedOut) return {};
  const Bytes bytes = ReadQuestionBytes(control);
  const std::vector<engine::Option> options = engine::GetOptionList(control).options;
  if (bytes.empty() || options.empty()) return {};
  if (IsDeleteQuestion(control)) return uint64_t{0};

  const size_t width = std::min(bytes.size(), sizeof(uint64_t));
  const uint64_t mask = width >= sizeof(uint64_t) ? ~uint64_t{0} : (uint64_t{1} << (8 * width)) - 1;
  std::optional<size_t> index = IndexOfValue(options, NumberFromBytes(bytes), mask);
  if (!index) index = CorrectOneOfValue(control, options, mask);
  return uint64_t{*index};
}

toolkit::Value DateTimeValue(const engine::ControlInfo& control) {
  EFI_TIME time{};
  if (IsError(engine::GetDateTimeValue(control, time))) return {};
  return time;
}

toolkit::Value ValueOf(const engine::ControlInfo& control) {
  using enum ControlType;
  switch (control.type) {
    case kText: return SecondTextOf(control);
    case kDate:
    case kTime: return DateTimeValue(control);
    case kOneOf: return OneOfValue(control);
    case kCheckbox:
    case kMarkedCheckbox:
    case kNumeric: {
      const Bytes bytes = ReadQuestionBytes(control);
      if (bytes.empty()) return {};
      return NumberFromBytes(bytes);
    }
    // A driver that keeps nothing yet, or answers nothing (a network card's ROM without a store
    // of its own), still has its texts typed into: what is typed makes the value.
    case kString: return TextFromBytes(ReadQuestionBytes(control));
    default: return {};
  }
}

// The boot order's choices are named in the forms after the options alone; the page also says
// what kind of device each starts from, as the other boot pages do.
std::u16string OptionText(const engine::ControlInfo& control, const engine::OptionList& list,
                          const engine::Option& option) {
  std::u16string text = engine::HiiText(list.handle, option.string_id);
  if (control.variable_index != VariableIndex::kBootOrder) return text;
  const auto number = static_cast<uint16_t>(option.value);
  if (number == post::BootOptions().disabled_marker || !post::FindBootOption(number)) return text;
  return post::WithDeviceKind(std::move(text), post::GetBootDeviceKind(number));
}

toolkit::BoundData OptionTexts(const engine::ControlInfo& control) {
  const engine::OptionList list = engine::GetOptionList(control);
  toolkit::OneOfList texts;
  for (const engine::Option& option : list.options)
    texts.options.push_back(OptionText(control, list, option));
  return texts;
}

toolkit::BoundData NumberLimits(const engine::ControlInfo& control) {
  const engine::Opcode opcode(control.opcode);
  const uint8_t flags = opcode.As<EFI_IFR_NUMERIC>().Flags;
  return toolkit::NumberRange{
      .minimum = engine::GetMinimumValue(opcode),
      .maximum = engine::GetMaximumValue(opcode),
      .step = engine::GetStepValue(opcode),
      .format = static_cast<toolkit::DisplayFormat>(flags & EFI_IFR_DISPLAY),
  };
}

toolkit::BoundData TextLengthLimits(const engine::ControlInfo& control) {
  const engine::Opcode opcode(control.opcode);
  return toolkit::TextLimits{static_cast<uint16_t>(engine::GetMinimumValue(opcode)),
                             static_cast<uint16_t>(engine::GetMaximumValue(opcode))};
}

// The same control from the forms that its driver has given in place of the old ones.
ControlPtr FindSuccessor(const engine::ControlInfo& gone) {
  for (ControlPtr& control : engine::LiveControls()) {
    if (control->key == gone.key && control->skipped_opcode_count == gone.skipped_opcode_count &&
        control->question_id == gone.question_id && control->type == gone.type)
      return control;
  }
  return nullptr;
}

// Its prompt is the button that acts.
bool IsLinkLike(const engine::ControlInfo& control) {
  using enum ControlType;
  return control.type == kRef || control.type == kAction || control.type == kPassword;
}

}  // namespace

ControlState GetControlState(const engine::ControlInfo& control) {
  if (!control.handle) return ControlState::kHidden;
  switch (engine::EvaluateControlCondition(control)) {
    case ConditionCode::kSuppressed: return ControlState::kHidden;
    case ConditionCode::kGrayedOut: return ControlState::kGreyed;
    default: return ControlState::kNormal;
  }
}

EngineItem::EngineItem(Role role, ControlPtr control) : role_(role), control_(std::move(control)) {}

const ControlPtr& EngineItem::control() {
  if (!control_->handle) {
    if (ControlPtr successor = FindSuccessor(*control_)) control_ = std::move(successor);
  }
  return control_;
}

toolkit::Value EngineItem::GetDescriptorValue() {
  const engine::ControlInfo& shown = *control();
  switch (role_) {
    case Role::kPrompt: return PromptTextOf(shown);
    case Role::kValue: return ValueOf(shown);
    case Role::kReadout: return read_text ? toolkit::Value(read_text()) : toolkit::Value();
    case Role::kRow: return {};
  }
  return {};
}

toolkit::BoundData EngineItem::BuildBoundData() {
  if (role_ != Role::kValue) return {};
  const engine::ControlInfo& shown = *control();
  switch (shown.type) {
    case ControlType::kOneOf: return OptionTexts(shown);
    case ControlType::kNumeric: return NumberLimits(shown);
    case ControlType::kString:
    case ControlType::kPassword: return TextLengthLimits(shown);
    default: return {};
  }
}

ControlState EngineItem::GetDescriptorCondition() {
  const engine::ControlInfo& shown = *control();
  const ControlState state = GetControlState(shown);
  const bool locked = shown.flags.Has(ControlFlag::kReadOnly);
  // A setting's prompt is only its name; a link's prompt is the control itself.
  const bool names_only = role_ == Role::kPrompt && !IsLinkLike(shown);
  if (state == ControlState::kNormal && locked && !names_only) return ControlState::kGreyed;
  return state;
}

bool EngineItem::IsFocusable() const {
  if (!node() || !control_->handle) return false;
  switch (role_) {
    case Role::kValue: return IsEditableControl(*control_);
    case Role::kPrompt: return IsActivatedByPrompt(*control_);
    default: return false;
  }
}

void EngineItem::OnEvent(toolkit::ControlEvent& event) {
  switch (event.code) {
    case toolkit::EventCode::kCommitted: return CommitControlEvent(*this, event);
    case toolkit::EventCode::kFocusGained:
    case toolkit::EventCode::kFocusLost:
      return FocusRow(event.code == toolkit::EventCode::kFocusGained);
    case toolkit::EventCode::kRowFocus:
      if (role_ == Role::kRow && on_focus) {
        const auto handler = on_focus;
        handler(*this, !event.HasValue());
      }
      return;
    default: return;
  }
}

void EngineItem::FocusRow(bool entered) {
  MenuNode* own = node();
  MenuNode* row = own ? own->parent() : nullptr;
  if (!row) return;
  auto* row_item = row->descriptor().AsEngineItem();
  if (row_item && row_item->on_focus) {
    const auto handler = row_item->on_focus;
    handler(*row_item, entered);
  }
}

}  // namespace vorn::frontend
