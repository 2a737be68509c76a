#include "engine/variables/variable_storage.h"

#include "engine/forms/tables.h"
#include "engine/variables/config_routing.h"
#include "engine/variables/variable_cache.h"
#include "platform/uefi/variable.h"

namespace vorn::engine {
namespace {

uefi::VariableKey KeyOf(const VariableInfo& variable) { return {variable.name, variable.guid}; }

Result<Bytes> ReadByRoute(VariableIndex index, const VariableInfo& variable) {
  if (variable.flags.Has(VariableFlag::kEngineHeld)) return GetCachedVariable(index);
  if (IsRoutedVariable(index, variable)) return ExtractVariableConfig(variable, 0, variable.size);
  return ToBytes(TRY(uefi::GetVariableAlloc(KeyOf(variable))).data);
}

}  // namespace

Result<Bytes> ReadVariableByIndex(VariableIndex index) {
  const VariableInfo* variable = GetVariableInfo(index);
  if (!variable) return EFI_INVALID_PARAMETER;
  Bytes value = TRY(ReadByRoute(index, *variable));
  if (value.empty()) return EFI_NOT_FOUND;
  return value;
}

EFI_STATUS StoreVariable(VariableIndex index, ByteSpan value) {
  const VariableInfo* variable = GetVariableInfo(index);
  if (!variable || value.empty()) return EFI_INVALID_PARAMETER;
  if (variable->flags.Has(VariableFlag::kNeverWritten)) return EFI_SUCCESS;
  if (variable->flags.Has(VariableFlag::kEngineHeld)) {
    Variables().cache.Replace(index, ToBytes(value));
    return EFI_SUCCESS;
  }
  if (IsRoutedVariable(index, *variable)) return RouteVariableConfig(*variable, value);
  const uint32_t attributes =
      variable->attributes ? variable->attributes : uefi::kPersistentRunTime;
  return uefi::SetVariable(KeyOf(*variable), attributes, value);
}

EFI_STATUS WriteVariableByIndex(VariableIndex index, ByteSpan value) {
  TRY(StoreVariable(index, value));
  RefreshCachedVariable(index);
  return EFI_SUCCESS;
}

std::vector<VariableIndex> AllVariables() {
  std::vector<VariableIndex> indexes;
  for (uint32_t i = 0; i < Tables().variables.size(); ++i) indexes.push_back(VariableIndex{i});
  return indexes;
}

}  // namespace vorn::engine
