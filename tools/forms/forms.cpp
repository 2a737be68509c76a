#include "tools/forms/forms.h"

#include "platform/protocols/ifr_extensions.h"
#include "tools/common/tool.h"
#include "tools/forms/emitter.h"

namespace vorn::tools::forms {
namespace {

template <typename Statement>
EFI_IFR_STATEMENT_HEADER StatementHeader(Emitter& out, const Statement& statement) {
  return {out.StringId(statement.prompt), out.StringId(statement.help)};
}

template <typename Question>
EFI_IFR_QUESTION_HEADER QuestionHeader(Emitter& out, const Question& question,
                                       const Field& storage) {
  return {StatementHeader(out, question), out.AskQuestion(question.id, storage),
          out.VarStoreId(storage), out.VarStoreInfo(storage), question.flags};
}

template <typename Question>
EFI_IFR_QUESTION_HEADER QuestionHeader(Emitter& out, const Question& question) {
  return QuestionHeader(out, question, question.storage);
}

void EmitDefaults(Emitter& out, EFI_IFR_TYPE type, ByteSpan standard, ByteSpan manufacturing = {}) {
  const auto emit = [&](EFI_DEFAULT_ID id, ByteSpan value) {
    if (!value.empty()) out.Opcode(EFI_IFR_DEFAULT_OP, EFI_IFR_DEFAULT{{}, id, type}, value);
  };
  emit(EFI_HII_DEFAULT_CLASS_STANDARD, standard);
  emit(EFI_HII_DEFAULT_CLASS_MANUFACTURING, manufacturing.empty() ? standard : manufacturing);
}

template <typename Question>
void EmitNumberDefaults(Emitter& out, const Question& question, EFI_IFR_TYPE type) {
  const auto bytes = [&](const std::optional<Number>& value) {
    return value ? NumberBytes(*value, question.storage.size) : Bytes();
  };
  EmitDefaults(out, type, bytes(question.standard), bytes(question.manufacturing));
}

void EmitOptions(Emitter& out, const std::vector<Choice>& options, size_t width) {
  for (const Choice& option : options) {
    if (option.suppress_if) {
      out.Open(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_OP_HEADER{});
      option.suppress_if->Emit(out);
    }
    out.Opcode(
        EFI_IFR_ONE_OF_OPTION_OP,
        EFI_IFR_ONE_OF_OPTION{{}, out.StringId(option.text), option.flags, NumberType(width)},
        NumberBytes(option.value, width));
    if (option.suppress_if) out.End();
  }
}

Bytes NumberList(const std::vector<Number>& numbers, size_t width) {
  ByteWriter list;
  for (const Number& number : numbers) list.Write(NumberBytes(number, width));
  return list.Take();
}

uint8_t CountAsByte(size_t count) {
  if (count > UINT8_MAX) throw ToolError("a question's storage has too many elements");
  return static_cast<uint8_t>(count);
}

}  // namespace

void Subtitle::Emit(Emitter& out) const {
  out.Open(EFI_IFR_SUBTITLE_OP, EFI_IFR_SUBTITLE{.Statement = {out.StringId(prompt)}});
  out.Close(items);
}

void Label::Emit(Emitter& out) const {
  out.Opcode(EFI_IFR_TEXT_OP, EFI_IFR_TEXT{{}, StatementHeader(out, *this), out.StringId(value)});
}

void ResetButton::Emit(Emitter& out) const {
  out.Opcode(EFI_IFR_RESET_BUTTON_OP,
             EFI_IFR_RESET_BUTTON{{}, StatementHeader(out, *this), default_id});
}

void OneOf::Emit(Emitter& out) const {
  const EFI_IFR_TYPE type = NumberType(storage.size);
  const auto size_and_display = static_cast<uint8_t>(type | EFI_IFR_DISPLAY_UINT_DEC);
  out.Open(EFI_IFR_ONE_OF_OP, EFI_IFR_ONE_OF{{}, QuestionHeader(out, *this), size_and_display},
           NumberList({0, UINT64_MAX, 0}, storage.size));
  EmitOptions(out, options, storage.size);
  EmitNumberDefaults(out, *this, type);
  out.Close(with);
}

void Checkbox::Emit(Emitter& out) const {
  if (storage.size != sizeof(BOOLEAN)) throw ToolError("a checkbox is one byte wide");
  out.Open(EFI_IFR_CHECKBOX_OP, EFI_IFR_CHECKBOX{{}, QuestionHeader(out, *this)});
  EmitNumberDefaults(out, *this, EFI_IFR_TYPE_BOOLEAN);
  out.Close(with);
}

void Numeric::Emit(Emitter& out) const {
  const EFI_IFR_TYPE type = NumberType(storage.size);
  const auto size_and_display = static_cast<uint8_t>(type | ToUnderlying(display));
  out.Open(EFI_IFR_NUMERIC_OP, EFI_IFR_NUMERIC{{}, QuestionHeader(out, *this), size_and_display},
           NumberList({minimum, maximum, step}, storage.size));
  EmitNumberDefaults(out, *this, type);
  out.Close(with);
}

void String::Emit(Emitter& out) const {
  const uint8_t maximum_length = CountAsByte(storage.size / sizeof(char16_t));
  out.Open(EFI_IFR_STRING_OP,
           EFI_IFR_STRING{{}, QuestionHeader(out, *this), minimum_length, maximum_length});
  if (standard.english) EmitDefaults(out, EFI_IFR_TYPE_STRING, AsBytes(out.StringId(standard)));
  out.Close(with);
}

void Password::Emit(Emitter& out) const {
  const auto maximum_length = static_cast<uint16_t>(storage.size / sizeof(char16_t));
  out.Open(EFI_IFR_PASSWORD_OP,
           EFI_IFR_PASSWORD{{}, QuestionHeader(out, *this), minimum_length, maximum_length});
  out.Close(with);
}

void OrderedList::Emit(Emitter& out) const {
  const uint8_t entries = CountAsByte(storage.size / storage.element_size);
  out.Open(EFI_IFR_ORDERED_LIST_OP, EFI_IFR_ORDERED_LIST{{}, QuestionHeader(out, *this), entries});
  EmitOptions(out, options, storage.element_size);
  EmitDefaults(out, EFI_IFR_TYPE_BUFFER, NumberList(standard, storage.element_size));
  out.Close(with);
}

template <typename Value>
void Moment<Value>::Emit(Emitter& out) const {
  constexpr bool kIsDate = std::is_same_v<Value, EFI_HII_DATE>;
  const uint8_t clock = wake_up ? EFI_QF_STORAGE_WAKEUP : EFI_QF_STORAGE_TIME;
  out.Open(
      kIsDate ? EFI_IFR_DATE_OP : EFI_IFR_TIME_OP,
      EFI_IFR_DATE{{}, QuestionHeader(out, *this), storage.store ? EFI_QF_STORAGE_NORMAL : clock});
  if (standard) {
    EmitDefaults(out, kIsDate ? EFI_IFR_TYPE_DATE : EFI_IFR_TYPE_TIME, AsBytes(*standard));
  }
  out.Close(with);
}
template struct Moment<EFI_HII_DATE>;
template struct Moment<EFI_HII_TIME>;

void Action::Emit(Emitter& out) const {
  out.Open(EFI_IFR_ACTION_OP,
           EFI_IFR_ACTION{{}, QuestionHeader(out, *this, {}), out.StringId(configuration)});
  out.Close(with);
}

void Ref::Emit(Emitter& out) const {
  const EFI_IFR_REF ref{.Question = QuestionHeader(out, *this, {}),
                        .FormId = form.value_or(0),
                        .QuestionId = question.value_or(0),
                        .FormSetId = form_set.value_or(EFI_GUID{}),
                        .DevicePath = out.StringId(device_path)};
  size_t length = offsetof(EFI_IFR_REF, FormId);
  if (form) length = offsetof(EFI_IFR_REF, QuestionId);
  if (question) length = offsetof(EFI_IFR_REF, FormSetId);
  if (form_set) length = offsetof(EFI_IFR_REF, DevicePath);
  if (device_path.english) length = sizeof(EFI_IFR_REF);
  out.Open(EFI_IFR_REF_OP, ref.Header, AsBytes(ref).first(length).subspan(sizeof(ref.Header)));
  if (standard) EmitDefaults(out, EFI_IFR_TYPE_REF, AsBytes(*standard));
  out.Close(with);
}

template <EFI_IFR_OPCODE kCode>
void Condition<kCode>::Emit(Emitter& out) const {
  out.Open(kCode, EFI_IFR_OP_HEADER{});
  when.Emit(out);
  out.Close(items);
}
template struct Condition<EFI_IFR_SUPPRESS_IF_OP>;
template struct Condition<EFI_IFR_GRAY_OUT_IF_OP>;
template struct Condition<EFI_IFR_DISABLE_IF_OP>;

void Restricted::Emit(Emitter& out) const { out.WriteRestricted(access, items); }

void Group::Emit(Emitter& out) const { out.Write(items); }

template <EFI_IFR_OPCODE kCode>
void Check<kCode>::Emit(Emitter& out) const {
  out.Open(kCode, EFI_IFR_INCONSISTENT_IF{{}, out.StringId(message)});
  out.Close({when});
}
template struct Check<EFI_IFR_INCONSISTENT_IF_OP>;
template struct Check<EFI_IFR_NO_SUBMIT_IF_OP>;

void Default::Emit(Emitter& out) const {
  out.Open(EFI_IFR_DEFAULT_OP, EFI_IFR_DEFAULT{{}, id, EFI_IFR_TYPE_OTHER});
  out.Close({Op{EFI_IFR_VALUE_OP, {}, Items{value}}});
}

Item Refresh(uint8_t seconds) { return Op{EFI_IFR_REFRESH_OP, {seconds}}; }
Item RefreshGroup(const EFI_GUID& group) {
  return Op{EFI_IFR_REFRESH_ID_OP, ToBytes(AsBytes(group))};
}
Item ReadWith(const Expression& value) { return Op{EFI_IFR_READ_OP, {}, Items{value}}; }
Item WriteWith(const Expression& value) { return Op{EFI_IFR_WRITE_OP, {}, Items{value}}; }
Item MarkedCheckbox() { return Op{EFI_IFR_GUID_OP, ToBytes(AsBytes(kMarkedCheckboxGuid))}; }
Item Locked() { return Op{EFI_IFR_LOCKED_OP}; }
Item Modal() { return Op{EFI_IFR_MODAL_TAG_OP}; }
Item Rule(uint8_t id, const Expression& value) { return Op{EFI_IFR_RULE_OP, {id}, Items{value}}; }

Item InsertionPoint(uint16_t number) {
  const IfrExtension label{{}, IfrExtension::kGuid, IfrExtension::Kind::kLabel, number};
  return Op{EFI_IFR_GUID_OP, ToBytes(AsBytes(label).subspan(sizeof(label.header)))};
}

void Op::Emit(Emitter& out) const {
  out.Write(MakeOpcode(code, fields, items.has_value()));
  if (items) out.Close(*items);
}

void Raw::Emit(Emitter& out) const { out.Write(bytes); }

void Form::Emit(Emitter& out) const {
  out.Open(EFI_IFR_FORM_OP, EFI_IFR_FORM{{}, id, out.StringId(title)});
  out.Write(items);
  out.WriteHiddenQuestions();
  out.End();
}

void FormMap::Emit(Emitter& out) const {
  ByteWriter list;
  for (const auto& [title, guid] : methods) {
    list.Write(EFI_IFR_FORM_MAP_METHOD{out.StringId(title), guid});
  }
  out.Open(EFI_IFR_FORM_MAP_OP, EFI_IFR_FORM_MAP{{}, id}, list.bytes());
  out.Write(items);
  out.WriteHiddenQuestions();
  out.End();
}

}  // namespace vorn::tools::forms
