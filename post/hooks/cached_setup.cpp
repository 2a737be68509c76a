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

std::optional<uint8_t> CachedByte(VariableIndex index, size_t offset) {
  engine::VariableCache& cache = engine::Variables().cache;
  // The cache takes a variable from storage when something first asks for it.
  if (cache[index].empty()) cache.RefreshCacheEntry(index);
  const ByteSpan value = cache[index];
  if (offset >= value.size()) return std::nullopt;
  return value[offset];
}

void SetCachedByte(VariableIndex index, size_t offset, uint8_t value) {
  IgnoreError(engine::Variables().cache.Write(index, offset, AsBytes(value)));
}

}  // namespace vorn::post
