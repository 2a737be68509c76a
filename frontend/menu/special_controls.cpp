#include "frontend/menu/special_controls.h"

#include <cstddef>

#include "engine/forms/ifr/opcode.h"
#include "engine/forms/table_services.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/condition_question.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/ports.h"
#include "post/boot/order_questions.h"

namespace vorn::frontend {
namespace {

// The value compared with in the condition of a question that stands for a whole list.
constexpr uint16_t kEveryEntry = 0xFFFF;
// A count from a variable is outside input: a list longer than this is cut.
constexpr uint16_t kMostEntries = 256;
// Where an order question's prompt takes the entry's number.
constexpr std::u16string_view kNumberMark = u"%d";

using engine::ConditionQuestion;

void PutWord(MutableByteSpan bytes, size_t at, uint16_t word) {
  bytes[at] = static_cast<uint8_t>(word);
  bytes[at + 1] = static_cast<uint8_t>(word >> 8);
}

// Where the compared value lies in the comparison opcode; nothing for a comparison of another kind.
std::optional<size_t> ComparedValueOffset(ByteSpan comparison) {
  const engine::Opcode opcode(comparison);
  if (opcode.Is(EFI_IFR_EQ_ID_VAL_OP)) return offsetof(EFI_IFR_EQ_ID_VAL, Value);
  if (opcode.Is(EFI_IFR_EQ_ID_VAL_LIST_OP) && opcode.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength > 0)
    return sizeof(EFI_IFR_EQ_ID_VAL_LIST);
  return std::nullopt;
}

// The IFR of one entry's copy: the conditions compare with the entry's index, and an order question
// edits the entry's own element.
struct EntryIfr {
  size_t condition_length;  // Up to the control's opcode.
  size_t compared_value;    // Offset of the compared value.
  Bytes bytes;
};

std::optional<EntryIfr> CopyIfr(const engine::ControlInfo& control,
                                const ConditionQuestion& special) {
  const engine::Opcode opcode(control.opcode);
  const engine::Opcode condition(control.condition);
  if (!opcode || !condition || !condition.IsBefore(opcode)) return std::nullopt;
  const std::optional<size_t> value_offset = ComparedValueOffset(special.opcode);
  if (!value_offset) return std::nullopt;
  const size_t condition_length = condition.DistanceTo(opcode);
  const engine::Opcode after = opcode.NextSibling();
  const size_t control_length = after ? opcode.DistanceTo(after) : opcode.length();
  // The comparison lies inside the condition, and both run to the end of the package.
  const size_t comparison = control.condition.size() - special.opcode.size();
  if (comparison + *value_offset + sizeof(uint16_t) > condition_length) return std::nullopt;

  EntryIfr ifr{condition_length, comparison + *value_offset, {}};
  ifr.bytes = ToBytes(control.condition.first(condition_length));
  const ByteSpan own = control.opcode.first(control_length);
  ifr.bytes.insert(ifr.bytes.end(), own.begin(), own.end());
  return ifr;
}

uint16_t CountEntries(const ConditionQuestion& special) {
  const Bytes count = engine::GetCachedVariable(special.variable_index);
  const uint16_t entries = count.size() >= 2 ? static_cast<uint16_t>(count[0] | count[1] << 8) : 0;
  return std::min(entries, kMostEntries);
}

// The prompt's "%d" becomes the entry's number; nothing else in it is read as a format.
std::u16string NumberedPrompt(std::u16string prompt, size_t number) {
  const size_t mark = prompt.find(kNumberMark);
  if (mark == std::u16string::npos) return prompt;
  std::u16string digits;
  for (size_t rest = number; digits.empty() || rest != 0; rest /= 10)
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rest % 10));
  return prompt.replace(mark, kNumberMark.size(), digits);
}

bool GivePrompt(engine::ControlInfo& copy, const std::u16string& text) {
  const auto id = engine::SetHiiStringAllLanguages(copy.handle, 0, text.c_str());
  if (IsError(StatusOf(id))) return false;
  copy.prompt_id = *id;
  return true;
}

// The n-th of the other drivers' form sets.
engine::PageInfo* DriverFormSet(size_t n) {
  size_t seen = 0;
  for (const auto& page : engine::LivePages()) {
    if (!page->flags.Has(PageFlag::kOtherDriver) || !IsFirstOfFormSet(*page)) continue;
    if (seen++ == n) return page.get();
  }
  return nullptr;
}

bool MakeOrderEntry(engine::ControlInfo& copy, size_t index) {
  const bool drivers = copy.variable_index == VariableIndex::kDriverOrder;
  return !IsError(drivers ? post::BuildDriverOrderOptions(copy, index)
                          : post::BuildBootOrderOptions(copy, index));
}

bool MakeDriverFormsEntry(engine::ControlInfo& copy, size_t index) {
  engine::PageInfo* page = DriverFormSet(index);
  if (!page) return false;
  const auto title = engine::GetFormSetTitleAndHelp(page->handle);
  if (IsError(StatusOf(title))) return false;
  copy.destination_page_id = page->page_id;
  return GivePrompt(copy, engine::HiiText(page->handle, title->title));
}

// Null for an entry that cannot be shown.
ControlPtr MakeEntry(const engine::ControlInfo& control, const ConditionQuestion& special,
                     const EntryIfr& ifr, uint16_t index) {
  auto copy = std::make_shared<engine::ControlInfo>(control);
  Bytes bytes = ifr.bytes;
  PutWord(bytes, ifr.compared_value, index);
  const bool is_order = control.type == ControlType::kOneOf &&
                        (control.variable_index == VariableIndex::kBootOrder ||
                         control.variable_index == VariableIndex::kDriverOrder);
  if (is_order) {
    constexpr size_t kStorageOffset =
        offsetof(EFI_IFR_QUESTION, Question) + offsetof(EFI_IFR_QUESTION_HEADER, VarStoreInfo);
    PutWord(bytes, ifr.condition_length + kStorageOffset,
            static_cast<uint16_t>(index * sizeof(uint16_t)));
  }
  const auto package = std::make_shared<const Bytes>(std::move(bytes));
  copy->condition = ByteSpan(*package);
  copy->opcode = ByteSpan(*package).subspan(ifr.condition_length);
  copy->package = package;

  if (is_order) {
    if (!GivePrompt(*copy, NumberedPrompt(GetControlPrompt(control), index + 1u))) return nullptr;
    return MakeOrderEntry(*copy, index) ? copy : nullptr;
  }
  if (special.record->kind == SpecialKind::kDriverForms && control.type == ControlType::kRef)
    return MakeDriverFormsEntry(*copy, index) ? copy : nullptr;
  return nullptr;
}

}  // namespace

bool IsFirstOfFormSet(const engine::PageInfo& page) {
  for (const auto& other : engine::LivePages()) {
    if (other->handle == page.handle && other->form_set_index == page.form_set_index)
      return other.get() == &page;
  }
  return false;
}

bool IsListControl(const engine::ControlInfo& control) {
  return engine::GetConditionCompareValue(control) == kEveryEntry;
}

std::vector<ControlPtr> ExpandSpecialControl(const engine::ControlInfo& control) {
  const std::optional<ConditionQuestion> special = engine::FindConditionQuestion(control);
  if (!special || special->compare_value != kEveryEntry) return {};
  const std::optional<EntryIfr> ifr = CopyIfr(control, *special);
  if (!ifr) return {};
  std::vector<ControlPtr> entries;
  const uint16_t count = CountEntries(*special);
  for (uint16_t index = 0; index < count; ++index) {
    if (ControlPtr entry = MakeEntry(control, *special, *ifr, index))
      entries.push_back(std::move(entry));
  }
  return entries;
}

bool RunControlSpecialAction(const engine::ControlInfo& control) {
  const std::optional<ConditionQuestion> special = engine::FindConditionQuestion(control);
  if (!special || special->compare_value == kEveryEntry) return false;
  switch (special->record->kind) {
    case SpecialKind::kExitAction:
      Port<PagesPort>().RunExitAction(special->compare_value);
      return true;
    default: return false;
  }
}

}  // namespace vorn::frontend
