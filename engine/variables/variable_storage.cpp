#include "engine/variables/variable_storage.h"

#include <optional>
#include <vector>

#include "engine/forms/tables.h"
#include "engine/variables/config_routing.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/global.h"
#include "platform/uefi/variable.h"

namespace vorn::engine {
namespace {

uefi::VariableKey KeyOf(const VariableInfo& variable) { return {variable.name, variable.guid}; }

struct StorageReading {
  bool live = false;
  std::vector<std::optional<Result<Bytes>>> values;  // By variable index.
};

StorageReading& Reading() { return Global<StorageReading>(); }

std::optional<Result<Bytes>>* KeptReading(VariableIndex index) {
  StorageReading& reading = Reading();
  if (!reading.live) return nullptr;
  if (ToUnderlying(index) >= reading.values.size()) reading.values.resize(ToUnderlying(index) + 1);
  return &reading.values[ToUnderlying(index)];
}

Result<Bytes> ReadByRoute(VariableIndex index, const VariableInfo& variable) {
  if (variable.flags.Has(VariableFlag::kEngineHeld)) return GetCachedVariable(index);
  if (IsRoutedVariable(index, variable)) return ExtractVariableConfig(variable, 0, variable.size);
  return ToBytes(TRY(uefi::GetVariableAlloc(KeyOf(variable))).data);
}

// The engine's own variables are its cache, which changes without a write.
Result<Bytes> ReadFromStorage(VariableIndex index, const VariableInfo& variable) {
  std::optional<Result<Bytes>>* kept =
      variable.flags.Has(VariableFlag::kEngineHeld) ? nullptr : KeptReading(index);
  if (!kept) return ReadByRoute(index, variable);
  if (!*kept) *kept = ReadByRoute(index, variable);
  return **kept;
}

}  // namespace

Result<Bytes> ReadVariableByIndex(VariableIndex index) {
  const VariableInfo* variable = GetVariableInfo(index);
  if (!variable) return EFI_INVALID_PARAMETER;
  Bytes value = TRY(ReadFromStorage(index, *variable));
  if (value.empty()) return EFI_NOT_FOUND;
  return value;
}

EFI_STATUS StoreVariable(VariableIndex index, ByteSpan value) {
  const VariableInfo* variable = GetVariableInfo(index);
  if (!variable || value.empty()) return EFI_INVALID_PARAMETER;
  if (variable->flags.Has(VariableFlag::kNeverWritten)) return EFI_SUCCESS;
  if (auto* kept = KeptReading(index)) kept->reset();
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

// What a driver answers under is learnt from the reading, and holds as long as it does.
SingleStorageReading::SingleStorageReading() {
  ForgetAnsweredNames();
  Reading() = {.live = true};
}

SingleStorageReading::~SingleStorageReading() { Reading() = {}; }

bool IsStorageReadingLive() { return Reading().live; }

void ForgetStorageReading() {
  if (Reading().live) Reading() = {.live = true};
}

std::vector<VariableIndex> AllVariables() {
  std::vector<VariableIndex> indexes;
  for (uint32_t i = 0; i < Tables().variables.size(); ++i) indexes.push_back(VariableIndex{i});
  return indexes;
}

}  // namespace vorn::engine
