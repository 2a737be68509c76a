#include "engine/forms/ifr/question_info.h"

#include <algorithm>

#include "engine/forms/ifr/accessors.h"

namespace vorn::engine {
namespace {

constexpr unsigned kFifthsPerSecond = 5;
// An action under a SUPPRESS_IF that compares with this is called at every tick.
constexpr uint16_t kTimedActionValue = 0x0B;
// Some producers give the option flag's value as the default's id.
constexpr EFI_DEFAULT_ID kManufacturingByFlag = EFI_IFR_OPTION_DEFAULT_MFG;

// Collects a question's defaults in the form in which its variable would hold them.
class DefaultsReader {
 public:
  DefaultsReader(ControlInfo& control, ParserHost& host)
      : control_(control), question_(control.opcode), host_(host) {
    // Passwords are stored encoded, and no default ever changes one.
    if (!question_.Is(EFI_IFR_PASSWORD_OP)) width_ = GetFullValueWidth(question_);
    if (question_.Is(EFI_IFR_CHECKBOX_OP)) {
      const uint8_t flags = question_.As<EFI_IFR_CHECKBOX>().Flags;
      Set({true}, flags & EFI_IFR_CHECKBOX_DEFAULT, flags & EFI_IFR_CHECKBOX_DEFAULT_MFG);
    }
  }

  void TakeOption(Opcode option) {
    const auto fields = option.As<EFI_IFR_ONE_OF_OPTION>();
    if (!(fields.Flags & (EFI_IFR_OPTION_DEFAULT | EFI_IFR_OPTION_DEFAULT_MFG))) return;
    // One entry is no order.
    if (question_.Is(EFI_IFR_ORDERED_LIST_OP) && fields.Type != EFI_IFR_TYPE_BUFFER) return;
    Set(ReadIfrValue(fields.Type, option.After<EFI_IFR_ONE_OF_OPTION>()),
        fields.Flags & EFI_IFR_OPTION_DEFAULT, fields.Flags & EFI_IFR_OPTION_DEFAULT_MFG);
  }

  void TakeDefault(Opcode opcode) {
    const auto fields = opcode.As<EFI_IFR_DEFAULT>();
    Bytes value;
    bool computed = opcode.opens_scope() && fields.Type >= EFI_IFR_TYPE_REF;
    if (fields.Type == EFI_IFR_TYPE_OTHER) {
      value = ToBytes(ConstantOfValue(opcode));
      computed = value.empty();
    } else if (!computed) {
      value = ReadIfrValue(fields.Type, opcode.After<EFI_IFR_DEFAULT>());
    }
    if (computed) control_.flags.Set(ControlFlag::kComputedDefault);
    if (width_ == 0 || (computed && !HasFixedWidth())) return;

    const EFI_DEFAULT_ID id = fields.DefaultId;
    value.resize(width_);
    MakeRoom();
    if (!computed) {
      Set(value, id == EFI_HII_DEFAULT_CLASS_STANDARD,
          id == EFI_HII_DEFAULT_CLASS_MANUFACTURING || id == kManufacturingByFlag);
    }
    control_.id_defaults.push_back({id, std::move(value)});
  }

 private:
  // The constant that is the whole of the default's expression, if that is what it is.
  static ByteSpan ConstantOfValue(Opcode default_opcode) {
    const Opcode value = default_opcode.Next();
    if (!default_opcode.opens_scope() || !value.Is(EFI_IFR_VALUE_OP)) return {};
    const Opcode constant = value.Next();
    return constant.Next().Is(EFI_IFR_END_OP) ? GetConstantBytes(constant) : ByteSpan{};
  }

  bool HasFixedWidth() const {
    return question_.Is(EFI_IFR_ONE_OF_OP, EFI_IFR_NUMERIC_OP, EFI_IFR_CHECKBOX_OP,
                        EFI_IFR_ORDERED_LIST_OP);
  }

  Bytes ReadIfrValue(EFI_IFR_TYPE type, ByteReader value) {
    if (type == EFI_IFR_TYPE_STRING && question_.Is(EFI_IFR_STRING_OP)) {
      const auto text = host_.Text(value.Read<EFI_STRING_ID>().ValueOr(0));
      return text ? ToBytes(AsBytes(*text)) : Bytes();
    }
    if (type == EFI_IFR_TYPE_BUFFER || type == EFI_IFR_TYPE_REF) return value.CopyRest();
    return ToBytes(value.Take(GetIfrTypeSize(type)).ValueOr({}));
  }

  // A question that has any default has both, be they zero.
  void MakeRoom() {
    control_.standard_default.resize(width_);
    control_.manufacturing_default.resize(width_);
  }

  void Set(const Bytes& value, bool standard, bool manufacturing) {
    if (standard) control_.standard_default = value;
    if (manufacturing) control_.manufacturing_default = value;
    if (standard || manufacturing) MakeRoom();
  }

  ControlInfo& control_;
  const Opcode question_;
  ParserHost& host_;
  size_t width_ = 0;
};

void ReadQuestionHeader(ControlInfo& control) {
  const Opcode opcode = control.opcode;
  const EFI_IFR_QUESTION_HEADER header = GetQuestionHeader(opcode);
  control.question_id = header.QuestionId;
  if (header.Flags & EFI_IFR_FLAG_READ_ONLY) control.flags.Set(ControlFlag::kReadOnly);
  if (header.Flags & EFI_IFR_FLAG_CALLBACK) control.flags.Set(ControlFlag::kInteractive);
  if (header.Flags & EFI_IFR_FLAG_RESET_REQUIRED) control.flags.Set(ControlFlag::kResetRequired);

  if (opcode.Is(EFI_IFR_DATE_OP, EFI_IFR_TIME_OP) &&
      (opcode.As<EFI_IFR_DATE>().Flags & EFI_QF_STORAGE) == EFI_QF_STORAGE_TIME) {
    control.refresh_interval = kFifthsPerSecond;
  } else if (opcode.Is(EFI_IFR_ACTION_OP) &&
             GetSuppressIfValue(control.condition, opcode) == kTimedActionValue) {
    control.refresh_interval = 1;
  }
}

}  // namespace

size_t GetFullValueWidth(Opcode question) {
  if (question.Is(EFI_IFR_REF_OP)) return sizeof(EFI_HII_REF);
  if (!question.Is(EFI_IFR_ORDERED_LIST_OP)) return GetQuestionWidth(question);
  const size_t entries = question.As<EFI_IFR_ORDERED_LIST>().MaxContainers;
  for (const Opcode inner : question.Scope()) {
    if (inner.Is(EFI_IFR_ONE_OF_OPTION_OP) &&
        inner.As<EFI_IFR_ONE_OF_OPTION>().Type != EFI_IFR_TYPE_BUFFER) {
      return entries * ReadOption(inner).size();
    }
  }
  return entries;
}

void ReadQuestionInfo(ControlInfo& control, const PageInfo& page, ParserHost& host) {
  const Opcode opcode = control.opcode;
  if (IsQuestion(opcode)) ReadQuestionHeader(control);
  control.device_path_id =
      opcode.FindInScope(EFI_IFR_VARSTORE_DEVICE_OP).As<EFI_IFR_VARSTORE_DEVICE>().DevicePath;

  DefaultsReader defaults(control, host);
  for (const Opcode inner : opcode.Scope()) {
    switch (inner.code()) {
      case EFI_IFR_ONE_OF_OPTION_OP: defaults.TakeOption(inner); break;
      case EFI_IFR_DEFAULT_OP: defaults.TakeDefault(inner); break;
      case EFI_IFR_LOCKED_OP: control.flags.Set(ControlFlag::kReadOnly); break;
      case EFI_IFR_REFRESH_ID_OP: control.flags.Set(ControlFlag::kInRefreshGroup); break;
      case EFI_IFR_REFRESH_OP:
        control.refresh_interval = static_cast<uint8_t>(std::min<unsigned>(
            kFifthsPerSecond * inner.As<EFI_IFR_REFRESH>().RefreshInterval, UINT8_MAX));
        break;
      case EFI_IFR_MAP_OP:
      case EFI_IFR_READ_OP:
      case EFI_IFR_WRITE_OP:
        control.flags.Set(ControlFlag::kMapped, page.flags.Has(PageFlag::kStandardFormMap));
        break;
      default: break;
    }
  }
}

}  // namespace vorn::engine
