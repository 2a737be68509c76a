#include "tools/forms/emitter.h"

#include <algorithm>
#include <bit>

#include "tools/common/tool.h"

namespace vorn::tools::forms {

EFI_IFR_TYPE NumberType(size_t width) {
  if (!std::has_single_bit(width) || width > sizeof(uint64_t)) {
    throw ToolError("a number cannot be " + std::to_string(width) + " bytes wide");
  }
  return static_cast<EFI_IFR_TYPE>(std::countr_zero(width));
}

Bytes NumberBytes(Number number, size_t width) {
  return ToBytes(AsBytes(number.value).first(size_t{1} << NumberType(width)));
}

Field Field::operator[](size_t element) const {
  if ((element + 1) * element_size > size) throw ToolError("no such element");
  return {store, offset + element * element_size, element_size, element_size, name};
}

Emitter::Emitter(CompiledFormSet& result) : result_(result) {
  result_.strings[kLanguageNameId] = u"English";
}

void Emitter::BeginSecondPass() {
  EFI_QUESTION_ID hidden_id = kFirstHiddenQuestion;
  for (const auto& [key, field] : named_in_expressions_) {
    if (!result_.questions.try_emplace(key, hidden_id).second) continue;
    hidden_questions_.emplace_back(Numeric{.id = hidden_id++, .storage = field});
  }
  opcodes_ = {};
  result_.restricted.clear();
  next_question_ = kFirstAutomaticQuestion;
}

void Emitter::Write(const Items& items) {
  for (const Item& item : items) item(*this);
}

void Emitter::WriteRestricted(UserAccess access, const Items& items) {
  const size_t begin = sizeof(EFI_HII_PACKAGE_HEADER) + opcodes_.size();
  Write(items);
  result_.restricted.push_back({begin, sizeof(EFI_HII_PACKAGE_HEADER) + opcodes_.size(), access});
}

void Emitter::WriteHiddenQuestions() {
  if (!hidden_questions_.empty())
    SuppressIf{true, std::exchange(hidden_questions_, {})}.Emit(*this);
}

EFI_STRING_ID Emitter::StringId(const Text& text) {
  if (!text.english) return 0;
  size_t id = text.id;
  if (id == 0) {
    const size_t next = Text::kFirstUnpinnedId + unpinned_.size();
    if (next >= UINT16_MAX) throw ToolError("too many texts");
    id = unpinned_.try_emplace(*text.english, next).first->second;
  } else if (id >= Text::kFirstUnpinnedId) {
    throw ToolError("the id of \"" + *text.english + "\" is too high to be pinned");
  }
  const std::u16string english = FromUtf8(*text.english);
  if (result_.strings.try_emplace(id, english).first->second != english) {
    throw ToolError("string " + std::to_string(id) + " is pinned to two texts");
  }
  return id;
}

EFI_VARSTORE_ID Emitter::VarStoreId(const VarStore& store) {
  auto& stores = result_.var_stores;
  const auto known = std::ranges::find_if(stores, [&](auto& s) { return s.IsSameAs(store); });
  if (known != stores.end()) return known->id;

  VarStore added = store;
  if (added.id == 0) added.id = stores.size() + 1;
  if (std::ranges::count(stores, added.id, &VarStore::id) > 0) {
    throw ToolError("varstore id " + std::to_string(added.id) + " is taken");
  }
  return stores.emplace_back(added).id;
}

EFI_VARSTORE_ID Emitter::VarStoreId(const Field& field) {
  return field.store ? VarStoreId(*field.store) : 0;
}

uint16_t Emitter::VarStoreInfo(const Field& field) {
  constexpr uint16_t kNoOffset = 0xFFFF;
  if (!field.store) return kNoOffset;
  if (field.store->kind == StoreKind::kNameValue) return StringId(field.name);
  if (field.offset + field.size > field.store->size) {
    throw ToolError("a field lies beyond the end of " + ToUtf8(field.store->name));
  }
  return field.offset;
}

EFI_QUESTION_ID Emitter::AskQuestion(EFI_QUESTION_ID id, const Field& storage) {
  if (id == 0) {
    if (next_question_ == kFirstHiddenQuestion) throw ToolError("too many questions");
    id = next_question_++;
  }
  if (storage.store) result_.questions.try_emplace(KeyOf(storage), id);
  return id;
}

EFI_QUESTION_ID Emitter::QuestionOf(const Field& field) {
  const FieldKey key = KeyOf(field);
  VarStoreId(field);
  named_in_expressions_.try_emplace(key, field);
  const auto question = result_.questions.find(key);
  return question == result_.questions.end() ? 0 : question->second;
}

}  // namespace vorn::tools::forms
