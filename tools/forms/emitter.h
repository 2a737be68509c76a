// Collects the opcodes of one form set, and hands out its string, varstore and question ids.
#pragma once

#include "platform/base/byte_writer.h"
#include "tools/forms/compiler.h"

namespace vorn::tools::forms {

// The type and the bytes of a number of that width.
EFI_IFR_TYPE NumberType(size_t width);
Bytes NumberBytes(Number number, size_t width);

class Emitter {
 public:
  explicit Emitter(CompiledFormSet& result);

  // An item can name a question that comes later, and the varstores precede all forms. So
  // everything is emitted twice, and the first time only to learn of those.
  void BeginSecondPass();
  Bytes TakeOpcodes() { return opcodes_.Take(); }

  void Write(ByteSpan bytes) { opcodes_.Write(bytes); }
  void Write(const Items& items);
  void End() { Write(MakeOpcode(EFI_IFR_END_OP)); }

  // The record's own header is ignored.
  template <PlainData Record>
  void Opcode(EFI_IFR_OPCODE code, const Record& record, ByteSpan tail = {}, bool scope = false) {
    ByteWriter fields;
    fields.Write(AsBytes(record).subspan(sizeof(EFI_IFR_OP_HEADER))).Write(tail);
    Write(MakeOpcode(code, fields.bytes(), scope));
  }

  template <PlainData Record>
  void Open(EFI_IFR_OPCODE code, const Record& record, ByteSpan tail = {}) {
    Opcode(code, record, tail, true);
  }

  void Close(const Items& items) {
    Write(items);
    End();
  }

  void WriteRestricted(UserAccess access, const Items& items);
  // The questions that expressions name but no form asks, if no earlier form has taken them.
  void WriteHiddenQuestions();

  EFI_STRING_ID StringId(const Text& text);
  EFI_VARSTORE_ID VarStoreId(const VarStore& store);
  EFI_VARSTORE_ID VarStoreId(const Field& field);
  uint16_t VarStoreInfo(const Field& field);
  EFI_QUESTION_ID AskQuestion(EFI_QUESTION_ID id, const Field& storage);
  EFI_QUESTION_ID QuestionOf(const Field& field);

 private:
  static constexpr EFI_QUESTION_ID kFirstAutomaticQuestion = 0x8000;
  static constexpr EFI_QUESTION_ID kFirstHiddenQuestion = 0xF000;

  CompiledFormSet& result_;
  ByteWriter opcodes_;
  std::map<std::string, EFI_STRING_ID> unpinned_;
  std::map<FieldKey, Field> named_in_expressions_;
  Items hidden_questions_;
  EFI_QUESTION_ID next_question_ = kFirstAutomaticQuestion;
};

}  // namespace vorn::tools::forms
