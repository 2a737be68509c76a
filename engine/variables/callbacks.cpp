#include "engine/variables/callbacks.h"

#include "engine/forms/dynamic_pages.h"
#include "engine/forms/questions.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/action_requests.h"
#include "engine/variables/config_routing.h"
#include "engine/variables/control_values.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/ports.h"
#include "engine/variables/refresh_hold.h"
#include "engine/variables/saving.h"
#include "engine/variables/temporary_string.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/byte_writer.h"
#include "platform/uefi/hii_config.h"

namespace vorn::engine {
namespace {

struct CallbackState {
  PreviousValues previous;
  uint16_t ordered_list_entry_count = 0;
};

Result<EFI_BROWSER_ACTION> BrowserActionFor(EngineAction action) {
  switch (action) {
    case EngineAction::kChange: return EFI_BROWSER_ACTION_CHANGING;
    case EngineAction::kRetrieve: return EFI_BROWSER_ACTION_RETRIEVE;
    case EngineAction::kFormOpen: return EFI_BROWSER_ACTION_FORM_OPEN;
    case EngineAction::kFormClose: return EFI_BROWSER_ACTION_FORM_CLOSE;
    case EngineAction::kDefaultStandard: return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    case EngineAction::kDefaultManufacturing: return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
  }
  return EFI_UNSUPPORTED;
}

// Nothing for an opcode that has no callback.
std::optional<EFI_IFR_TYPE> ValueTypeOf(Opcode question) {
  switch (question.code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return EFI_IFR_TYPE(question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE);
    case EFI_IFR_CHECKBOX_OP: return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_DATE_OP: return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP: return EFI_IFR_TYPE_TIME;
    case EFI_IFR_ORDERED_LIST_OP: return EFI_IFR_TYPE_BUFFER;
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP: return EFI_IFR_TYPE_STRING;
    case EFI_IFR_ACTION_OP: return EFI_IFR_TYPE_OTHER;
    case EFI_IFR_REF_OP: return EFI_IFR_TYPE_REF;
    default: return std::nullopt;
  }
}

Result<SecretBytes> ReadValue(const ControlInfo& control) {
  size_t width = GetControlStorageWidth(control);
  if (Opcode(control.opcode).Is(EFI_IFR_ORDERED_LIST_OP) && OrderedListEntryCount() != 0) {
    width = std::min(width, GetOptionValueSize(control) * OrderedListEntryCount());
  }
  SecretBytes value(width);
  TRY(GetVariableValue(control.variable_index, GetQuestionOffset(control), value));
  return value;
}

SecretText TextOf(ByteSpan field) {
  SecretText text;
  ByteReader in(field);
  while (const char16_t character = in.Read<char16_t>().ValueOr(0)) text.Append(character);
  return text;
}

// A text of the question's full length has no terminator.
SecretBytes FieldOf(const SecretText& text, size_t width) {
  const ByteSpan bytes = AsBytes(text.view());
  SecretBytes field(bytes.begin(), bytes.end());
  field.resize(width);
  return field;
}

// One callback of one control, from reading its value to taking the driver's answer.
class ControlCall {
 public:
  ControlCall(const ControlInfo& control, EFI_QUESTION_ID question_id)
      : control_(control),
        opcode_(control_.opcode),
        question_id_(question_id),
        previous_(std::exchange(KeptPreviousValues(), {})) {}

  EFI_STATUS Run(EFI_BROWSER_ACTION action) {
    if (action == EFI_BROWSER_ACTION_FORM_OPEN) return Send(action);
    const auto type = ValueTypeOf(opcode_);
    if (!type) return EFI_SUCCESS;
    type_ = *type;

    const bool has_value = !opcode_.Is(EFI_IFR_ACTION_OP, EFI_IFR_REF_OP);
    if (has_value) TRY(ProposeValue());
    if (opcode_.Is(EFI_IFR_ACTION_OP)) value().string = opcode_.As<EFI_IFR_ACTION>().QuestionConfig;

    DriverCalls().callback_discard_flag = false;
    EFI_STATUS status = Send(action);
    // A driver that has nothing to say before a change (OVMF's network forms) lets it stand, and
    // may still want to hear that it was made.
    const bool changing = action == EFI_BROWSER_ACTION_CHANGING;
    if (changing && status == EFI_UNSUPPORTED) status = EFI_SUCCESS;
    const bool answered = status == EFI_SUCCESS || status == EFI_NOT_FOUND;
    if (has_value && answered && !DriverCalls().callback_discard_flag) {
      // A change the user made that does not reach the cache would be lost without a word; a
      // value that the driver offers of its own accord is shown as the cache has it.
      const EFI_STATUS stored = TakeAnswer();
      const bool user_change = changing || action == EFI_BROWSER_ACTION_CHANGED;
      if (IsError(stored) && user_change) ReportSaveFailure(stored);
    }

    const bool accepted = changing && status == EFI_SUCCESS;
    // The change stands once accepted; CHANGED is only the driver being told.
    if (accepted && !opcode_.Is(EFI_IFR_REF_OP)) IgnoreError(Send(EFI_BROWSER_ACTION_CHANGED));
    return status;
  }

 private:
  EFI_IFR_TYPE_VALUE& value() { return *reinterpret_cast<EFI_IFR_TYPE_VALUE*>(area_.data()); }

  bool HasPreviousValue() const { return previous_.value.opcode == control_.opcode.data(); }
  bool WasJustTyped() const {
    return opcode_.Is(EFI_IFR_PASSWORD_OP) && previous_.string.opcode == control_.opcode.data();
  }

  EFI_STATUS Store(ByteSpan bytes) const {
    return SetVariableValue(control_.variable_index, GetQuestionOffset(control_), bytes);
  }

  EFI_STATUS Send(EFI_BROWSER_ACTION action) {
    const ScopedDriverCallContext context({control_.handle, control_.variable_index});
    return CallConfigAccessCallback(control_.handle, question_id_, type_, &value(), action);
  }

  EFI_STATUS ProposeValue() {
    proposed_ = WasJustTyped() ? FieldOf(previous_.string.value, GetQuestionWidth(opcode_))
                               : TRY(ReadValue(control_));
    if (HasPreviousValue()) TRY(Store(previous_.value.value));
    if (type_ == EFI_IFR_TYPE_STRING) {
      value().string = string_.emplace(control_.handle, TextOf(proposed_)).id();
      return value().string == kNoString ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
    }
    area_.resize(std::max(area_.size(), proposed_.size()));
    return WriteAt(area_, 0, proposed_);
  }

  EFI_STATUS TakeAnswer() {
    const size_t width = proposed_.size();
    if (type_ != EFI_IFR_TYPE_STRING) return Store(ByteSpan(area_).first(width));

    const SecretText text = ReadSecretString(control_.handle, value().string);
    const bool is_password = opcode_.Is(EFI_IFR_PASSWORD_OP);
    if (is_password && !WasJustTyped() && text == TextOf(proposed_)) {
      // That is the stored form already, which must not be encoded a second time.
      return HasPreviousValue() ? Store(proposed_) : EFI_SUCCESS;
    }
    const bool encoded = is_password && IsPasswordVariableControl(control_);
    return Store(encoded ? EncodePassword(text.view(), width) : FieldOf(text, width));
  }

  const ControlInfo control_;  // The driver may have the original removed during the call.
  const Opcode opcode_;
  const EFI_QUESTION_ID question_id_;
  const PreviousValues previous_;

  SecretBytes proposed_;
  EFI_IFR_TYPE type_ = EFI_IFR_TYPE_UNDEFINED;
  SecretBytes area_ = SecretBytes(sizeof(EFI_IFR_TYPE_VALUE));  // An ordered list may need more.
  std::optional<TemporaryString> string_;
};

// Gives what the driver asks of the browser.
Result<EFI_BROWSER_ACTION_REQUEST> CallDriver(EFI_HII_HANDLE handle, EFI_BROWSER_ACTION action,
                                              EFI_QUESTION_ID question_id, EFI_IFR_TYPE type,
                                              EFI_IFR_TYPE_VALUE* value) {
  auto* driver = TRY(LocateConfigAccess(handle));
  const RefreshHold hold;
  const ScopedDriverCall calling;
  const ScopedValue in_callback(DriverCalls().in_callback_flag, true);
  return uefi::CallBack(*driver, {action, question_id, type, value});
}

}  // namespace

EFI_STATUS CallConfigAccessCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id,
                                    EFI_IFR_TYPE type, EFI_IFR_TYPE_VALUE* value,
                                    EFI_BROWSER_ACTION action) {
  const auto request = TRY(CallDriver(handle, action, question_id, type, value));
  const EFI_STATUS committed = CommitPageChanges();
  if (request == EFI_BROWSER_ACTION_REQUEST_NONE) return committed;
  DispatchDriverActionRequest(request);
  return EFI_SUCCESS;
}

EFI_STATUS CallControlCallback(const ControlInfo& control, EngineAction action) {
  return CallControlCallback(control, control.question_id, action);
}

EFI_STATUS CallControlCallback(const ControlInfo& control, EFI_QUESTION_ID question_id,
                               EngineAction action) {
  const RefreshHold hold;
  ControlCall call(control, question_id);
  const EFI_BROWSER_ACTION browser_action = TRY(BrowserActionFor(action));
  return control.handle == OwnStrings() ? EFI_SUCCESS : call.Run(browser_action);
}

EFI_STATUS CallControlCallbackWithPrompt(const ControlInfo& control, EFI_QUESTION_ID question_id) {
  EFI_IFR_TYPE_VALUE value{};
  value.string = GetPromptToken(control.opcode);
  const ScopedDriverCallContext context({control.handle, control.variable_index});
  return CallConfigAccessCallback(control.handle, question_id, EFI_IFR_TYPE_OTHER, &value,
                                  EFI_BROWSER_ACTION_CHANGING);
}

EFI_STATUS CallDriverCallbackChanged(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id,
                                     uint64_t number) {
  EFI_IFR_TYPE_VALUE value{};
  value.u64 = number;
  // The driver is only being told; the value is set already.
  IgnoreError(CallDriver(handle, EFI_BROWSER_ACTION_CHANGED, question_id, EFI_IFR_TYPE_NUM_SIZE_64,
                         &value));
  return CommitPageChanges();
}

EFI_STATUS RouteActionConfig(const ControlInfo& control) {
  const Opcode opcode = control.opcode;
  if (!opcode) return EFI_UNSUPPORTED;
  const EFI_STRING_ID id = opcode.As<EFI_IFR_ACTION>().QuestionConfig;
  if (!opcode.Is(EFI_IFR_ACTION_OP) || id == 0) return EFI_SUCCESS;
  const std::u16string configuration = HiiText(control.handle, id);
  return configuration.empty() ? EFI_SUCCESS : RouteConfig(configuration);
}

void SendActionToInteractiveControls(EngineAction action) {
  const ScopedValue in_callback(DriverCalls().in_callback_flag, true);
  for (const auto& control : LiveControls()) {
    if (!control->flags.Has(ControlFlag::kInteractive)) continue;
    SavePreviousValue(nullptr);
    // A control that refuses the action keeps its value, and the others are still called.
    IgnoreError(CallControlCallback(*control, action));
  }
}

void SavePreviousValue(const ControlInfo* control) {
  const RefreshHold hold;
  KeptPreviousValues().value = {};
  if (!control || !control->flags.Has(ControlFlag::kInteractive)) return;
  if (auto value = ReadValue(*control)) {
    KeptPreviousValues().value = {control->opcode.data(), *std::move(value)};
  }
}

void SavePreviousString(const ControlInfo* control, std::u16string_view text) {
  const RefreshHold hold;
  KeptPreviousValues().string = {};
  if (!control || !control->flags.Has(ControlFlag::kInteractive)) return;
  KeptPreviousValues().string = {control->opcode.data(), SecretText(text)};
}

PreviousValues& KeptPreviousValues() { return Global<CallbackState>().previous; }

uint16_t& OrderedListEntryCount() { return Global<CallbackState>().ordered_list_entry_count; }

}  // namespace vorn::engine
