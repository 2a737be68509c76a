#include "engine/forms/ifr/var_stores.h"

#include <algorithm>

#include "engine/forms/ifr/accessors.h"
#include "engine/forms/ifr/question_info.h"
#include "platform/base/text.h"
#include "platform/uefi/variable.h"

namespace vorn::engine {
namespace {

constexpr Flags<VariableFlag> kStorageFlags{VariableFlag::kNeverWritten, VariableFlag::kEngineHeld};
constexpr Flags<VariableFlag> kPrivateFlags = kStorageFlags | VariableFlag::kNameValue;

std::u16string CutName(const std::u16string& name) {
  return name.substr(0, VariableRecord::kMaxNameLength);
}

template <typename Record>
VariableInfo ReadNamedStore(Opcode opcode) {
  const auto fields = opcode.As<Record>();
  return {.guid = fields.Guid,
          .name = CutName(Widen(AsciiFromBytes(opcode.After<Record>().Rest()))),
          .attributes = uefi::kPersistentRunTime,
          .var_store_id = fields.VarStoreId,
          .size = fields.Size};
}

VariableInfo ReadVarStore(Opcode opcode) {
  if (opcode.Is(EFI_IFR_VARSTORE_OP)) return ReadNamedStore<EFI_IFR_VARSTORE>(opcode);
  if (opcode.Is(EFI_IFR_VARSTORE_EFI_OP)) {
    VariableInfo variable = ReadNamedStore<EFI_IFR_VARSTORE_EFI>(opcode);
    variable.attributes = opcode.As<EFI_IFR_VARSTORE_EFI>().Attributes;
    variable.flags = VariableFlag::kEfiVarStore;
    return variable;
  }
  const auto fields = opcode.As<EFI_IFR_VARSTORE_NAME_VALUE>();
  return {.guid = fields.Guid,
          .attributes = uefi::kPersistentRunTime,
          .var_store_id = fields.VarStoreId,
          .flags = VariableFlag::kNameValue};
}

}  // namespace

bool IsPrivateValue(const VariableInfo& variable) {
  return variable.flags == kPrivateFlags && variable.name.empty();
}

VarStores::VarStores(EFI_HII_HANDLE handle, const EFI_GUID& form_set,
                     std::vector<VariableInfo>& variables, ParserHost& host)
    : handle_(handle), form_set_(form_set), variables_(variables), host_(host) {
  for (size_t i = 0; i < variables.size(); ++i) {
    const VariableInfo& record = variables[i];
    if (!record.flags.Has(VariableFlag::kNameValue) || !IsOursOrFree(record)) continue;
    if (!record.name.empty()) {
      named_values_.try_emplace({record.guid, record.name}, static_cast<VariableIndex>(i));
    } else if (IsPrivateValue(record) && record.guid == form_set) {
      unclaimed_private_values_.emplace(record.name_id, static_cast<VariableIndex>(i));
    }
  }
}

bool VarStores::IsOursOrFree(const VariableInfo& record) const {
  return !record.handle || record.handle == handle_;
}

bool VarStores::MayTake(VariableIndex index, const VariableInfo& declared) {
  const VariableInfo& record = At(index);
  const bool name_value = declared.flags.Has(VariableFlag::kNameValue);
  if (record.guid != declared.guid || record.flags.Has(VariableFlag::kNameValue) != name_value) {
    return false;
  }
  if (name_value) return IsOursOrFree(record) && !IsPrivateValue(record);
  if (record.name != declared.name) return false;
  return record.handle == handle_ || index == VariableIndex::kSetup ||
         host_.IsShared(index, record) || (!record.handle && record.size == declared.size);
}

void VarStores::AddVarStore(Opcode opcode) {
  VariableInfo declared = ReadVarStore(opcode);
  declared.handle = handle_;
  const auto id = static_cast<EFI_VARSTORE_ID>(declared.var_store_id);
  for (size_t i = 0; i < variables_.size(); ++i) {
    const auto index = static_cast<VariableIndex>(i);
    if (!MayTake(index, declared)) continue;
    VariableInfo& record = At(index);
    record.handle = handle_;
    record.flags = (record.flags & kStorageFlags) | declared.flags;
    record.var_store_id = id;
    if (!declared.flags.Has(VariableFlag::kNameValue)) record.size = declared.size;
    stores_.try_emplace(id, index);
    return;
  }
  stores_.try_emplace(id, AppendVariableRecord(variables_, std::move(declared), host_));
}

VariableIndex VarStores::FindVarStoreVariable(const ControlInfo& question) {
  const Opcode opcode = question.opcode;
  const EFI_IFR_QUESTION_HEADER header = GetQuestionHeader(opcode);
  // A REF has a value only if it has a default.
  if (opcode.Is(EFI_IFR_REF_OP) && question.standard_default.empty()) return {};
  const auto size = static_cast<uint16_t>(std::min<size_t>(GetFullValueWidth(opcode), UINT16_MAX));

  const auto store = stores_.find(EFI_VARSTORE_ID{header.VarStoreId});
  if (store == stores_.end()) {
    return opcode.Is(EFI_IFR_ACTION_OP) ? VariableIndex{} : PrivateValue(header.QuestionId, size);
  }
  VariableInfo& record = At(store->second);
  if (record.flags.Has(VariableFlag::kNameValue)) {
    return NamedValue(store->second, header.VarStoreInfo, size);
  }
  if (record.flags.Has(VariableFlag::kEfiVarStore)) {
    record.name_id = header.VarStoreInfo;
    // The older form of the opcode leaves the name to the questions.
    if (record.name.empty()) record.name = CutName(host_.Text(record.name_id).ValueOr({}));
  }
  return store->second;
}

// The first name takes the varstore's own record, and every further one a copy of it.
VariableIndex VarStores::NamedValue(VariableIndex store, EFI_STRING_ID name_id, uint16_t size) {
  const std::u16string name = CutName(host_.Text(name_id).ValueOr({}));
  if (name.empty()) return store;
  const auto [entry, is_new] = named_values_.try_emplace({At(store).guid, name}, store);
  if (is_new && !At(store).name.empty()) {
    entry->second = AppendVariableRecord(variables_, At(store), host_);
  }
  VariableInfo& record = At(entry->second);
  record.name = name;
  record.name_id = name_id;
  record.handle = handle_;
  record.size = size;
  return entry->second;
}

VariableIndex VarStores::PrivateValue(EFI_QUESTION_ID question_id, uint16_t size) {
  VariableInfo value{.guid = form_set_,
                     .flags = kPrivateFlags,
                     .name_id = question_id,
                     .handle = handle_,
                     .size = size};
  const auto earlier = unclaimed_private_values_.lower_bound(question_id);
  if (earlier == unclaimed_private_values_.end() || earlier->first != question_id) {
    return AppendVariableRecord(variables_, std::move(value), host_);
  }
  const VariableIndex index = earlier->second;
  unclaimed_private_values_.erase(earlier);
  At(index) = std::move(value);
  return index;
}

}  // namespace vorn::engine
