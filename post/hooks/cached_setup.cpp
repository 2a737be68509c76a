#include "post/hooks/cached_setup.h"

#include "engine/forms/tables.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"

namespace vorn::post {

std::optional<VariableIndex> FindSetupVariable(const uefi::VariableKey& key) {
  for (const VariableIndex index : engine::AllVariables()) {
    const engine::VariableInfo* variable = engine::GetVariableInfo(index);
    if (variable && variable->guid == key.vendor && variable->name == key.name) return index;
  }
  return std::nullopt;
}

MutableByteSpan CachedValue(VariableIndex index) {
  engine::VariableCache& cache = engine::Variables().cache;
  if (cache[index].empty()) cache.RefreshCacheEntry(index);
  return cache.Live(index);
}

Result<MutableByteSpan> FindCachedVariable(const uefi::VariableKey& key) {
  const std::optional<VariableIndex> index = FindSetupVariable(key);
  if (!index) return EFI_NOT_FOUND;
  return CachedValue(*index);
}

std::optional<uint8_t> CachedByte(VariableIndex index, size_t offset) {
  const ByteSpan value = CachedValue(index);
  if (offset >= value.size()) return std::nullopt;
  return value[offset];
}

void SetCachedByte(VariableIndex index, size_t offset, uint8_t value) {
  // As CachedByte finds nothing there, a byte that the cache does not hold is not set.
  IgnoreError(engine::Variables().cache.Write(index, offset, AsBytes(value)));
}

}  // namespace vorn::post
