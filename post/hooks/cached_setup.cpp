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
  const ByteSpan value = engine::Variables().cache[index];
  if (offset >= value.size()) return std::nullopt;
  return value[offset];
}

void SetCachedByte(VariableIndex index, size_t offset, uint8_t value) {
  IgnoreError(engine::Variables().cache.Write(index, offset, AsBytes(value)));
}

}  // namespace vorn::post
