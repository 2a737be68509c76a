#include "engine/core/hooks.h"
#include "engine/forms/tables.h"
#include "engine/variables/defaults.h"
#include "engine/variables/refresh_hold.h"
#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "platform/base/text.h"
#include "platform/protocols/password_variable.h"

namespace vorn::engine {
namespace {

// The image is a 32-bit count and then these, each followed by its data.
struct [[gnu::packed]] UserDefaultsEntry {
  VariableIndex index;
  uint16_t size;
  EFI_GUID guid;
  uint8_t name[sizeof(VariableRecord::name)];
};
static_assert(sizeof(UserDefaultsEntry) == 102);

// The image itself, and what depends on the devices that are present.
constexpr IndexRange kLeftOut[] = {{3, 4}, {7, 8}, {11, 12}};

UserDefaultsEntry EntryFor(VariableIndex index, uint16_t size) {
  const VariableInfo& variable = *GetVariableInfo(index);
  UserDefaultsEntry entry{index, size, variable.guid, {}};
  const auto name = std::u16string_view(variable.name).substr(0, VariableRecord::kMaxNameLength);
  std::ranges::copy(AsBytes(name), entry.name);
  return entry;
}

// Indexes can change between two runs of setup, as drivers come and go.
std::optional<VariableIndex> FindTarget(const UserDefaultsEntry& entry) {
  const std::u16string name = Ucs2FromBytes(entry.name);
  const auto is_named = [&](VariableIndex index) {
    const VariableInfo* variable = GetVariableInfo(index);
    return variable && variable->guid == EFI_GUID(entry.guid) && variable->name == name;
  };
  if (is_named(entry.index) && Variables().cache[entry.index].size() == entry.size) {
    return VariableIndex{entry.index};
  }
  for (const VariableIndex index : AllVariables()) {
    if (GetVariableInfo(index)->size == entry.size && is_named(index)) return index;
  }
  return std::nullopt;
}

EFI_STATUS RestoreEntry(ByteReader& image) {
  const auto entry = TRY(image.Read<UserDefaultsEntry>());
  const ByteSpan data = TRY(image.Take(entry.size));
  const auto target = FindTarget(entry);
  if (!target || IsAmong(*target, kLeftOut)) return EFI_SUCCESS;

  const size_t start = *target == VariableIndex::kPasswords ? PasswordVariable::kPasswordsSize : 0;
  const size_t end = std::min(data.size(), Variables().cache[*target].size());
  if (start >= end) return EFI_SUCCESS;
  return Variables().cache.Write(*target, start, data.subspan(start, end - start));
}

}  // namespace

EFI_STATUS SaveUserDefaults() {
  const RefreshHold hold;
  ByteWriter image;
  uint32_t count = 0;
  image.Write(count);
  for (const VariableIndex index : AllVariables()) {
    const ByteSpan value = Variables().cache[index];
    if (IsAmong(index, kLeftOut) || value.size() > UINT16_MAX) continue;
    image.Write(EntryFor(index, static_cast<uint16_t>(value.size()))).Write(value);
    ++count;
  }
  image.Patch(0, count);
  return WriteVariableByIndex(VariableIndex::kUserDefaultsImage, image.bytes());
}

void RestoreUserDefaults() {
  const RefreshHold hold;
  const Bytes stored = GetCachedVariable(VariableIndex::kUserDefaultsImage);
  if (stored.empty()) return;

  ByteReader image(stored);
  for (uint32_t left = image.Read<uint32_t>().ValueOr(0); left > 0; --left) {
    if (IsError(RestoreEntry(image))) break;
  }
  RunHook(RestoreUserDefaultsHook);
  Variables().defaults_loaded_flag = true;
}

}  // namespace vorn::engine
