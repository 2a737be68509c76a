#include "engine/variables/defaults.h"

#include "engine/core/hooks.h"
#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/control_values.h"
#include "engine/variables/refresh_hold.h"
#include "engine/variables/variable_storage.h"
#include "platform/protocols/default_stores.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/password_variable.h"

namespace vorn::engine {
namespace {

// The options of the language and of the orders are made at run time, so their questions' defaults
// mean nothing.
constexpr IndexRange kWithoutControlDefaults[] = {{1}, {7, 8}};

void WriteControlDefault(VariableCache& cache, const ControlInfo& control, DefaultSet set) {
  if (control.opcode.empty() || IsAmong(control.variable_index, kWithoutControlDefaults)) return;
  const Bytes& value =
      set == DefaultSet::kStandard ? control.standard_default : control.manufacturing_default;
  if (value.empty()) return;
  // A default that does not fit its variable leaves the value as it was.
  IgnoreError(cache.Write(control.variable_index, GetQuestionOffset(control), value));
}

void ReadDefaultVariable(VariableIndex index, std::span<const NvarVariable> store,
                         VariableCache& cache) {
  const VariableInfo& variable = *GetVariableInfo(index);
  const ByteSpan data = NvarGetVariable(store, {variable.name, variable.guid}).ValueOr({});
  const bool keeps_passwords = index == VariableIndex::kPasswords &&
                               data.size() >= sizeof(PasswordVariable) &&
                               cache[index].size() >= sizeof(PasswordVariable);
  const size_t start = keeps_passwords ? PasswordVariable::kPasswordsSize : 0;
  // A default that does not fit its variable leaves the value as it was.
  if (!data.empty()) IgnoreError(cache.Write(index, start, data.subspan(start)));
}

void ApplyDefaultStore(const uefi::VariableKey& key, VariableCache& cache) {
  const auto image = uefi::GetVariableAlloc(key);
  if (!image) return;
  const std::vector<NvarVariable> store = ListNvarVariables(image->data);
  for (const VariableIndex index : AllVariables()) ReadDefaultVariable(index, store, cache);
}

void LoadNvarDefaults() {
  VariableCache stored;
  for (const VariableIndex index : AllVariables()) stored.RefreshCacheEntry(index);
  Variables().std_defaults_cache = stored;
  Variables().mfg_defaults_cache = std::move(stored);

  for (const auto& page : LivePages()) ApplyPageDefaults(*page, {});
  ApplyDefaultStore(kStdDefaultsVariable, Variables().std_defaults_cache);
  ApplyDefaultStore(kMfgDefaultsVariable, Variables().mfg_defaults_cache);
}

Bytes ValueOrEmpty(const uefi::VariableKey& key) {
  const auto variable = uefi::GetVariableAlloc(key);
  return variable ? ToBytes(variable->data) : Bytes();
}

// Only the standard set has orders, and only those that the platform names.
void SetDefaultOrder(VariableIndex index, Bytes order) {
  Variables().std_defaults_cache.Replace(index, std::move(order));
  Variables().mfg_defaults_cache.Replace(index, {});
}

}  // namespace

EFI_STATUS BuildDefaultsCaches() {
  if (Tables().variables.empty()) return EFI_NOT_FOUND;
  const RefreshHold hold;
  LoadNvarDefaults();
  Variables().setup_start_language = ReadVariableByIndex(VariableIndex::kLanguage).ValueOr({});

  SetDefaultOrder(VariableIndex::kBootOrder, ValueOrEmpty(kDefaultBootOrderVariable));
  SetDefaultOrder(VariableIndex::kDriverOrder, ValueOrEmpty(kDefaultDriverOrderVariable));
  const Bytes legacy_order = ValueOrEmpty(kDefaultLegacyDevOrderVariable);
  SetDefaultOrder(VariableIndex::kLegacyDevOrder,
                  ArrangeDefaultLegacyDevOrder(legacy_order).ValueOr({}));
  RunHook(BuildDefaultsHook);
  // A board's function there may change what is stored without telling the engine.
  const auto board_functions = FindHookFunctions(BuildDefaultsHook.id);
  if (board_functions && !board_functions->empty()) ForgetStorageReading();
  return EFI_SUCCESS;
}

void ApplyPageDefaults(const PageInfo& page, std::span<const VariableIndex> unstored) {
  VariableState& state = Variables();
  for (const auto& control : page.controls) {
    WriteControlDefault(state.mfg_defaults_cache, *control, DefaultSet::kManufacturing);
    WriteControlDefault(state.std_defaults_cache, *control, DefaultSet::kStandard);
    if (std::ranges::find(unstored, control->variable_index) != unstored.end()) {
      WriteControlDefault(state.cache, *control, DefaultSet::kStandard);
    }
  }
}

VariableCache FillDefaultsFromControls(DefaultSet set) {
  VariableCache cache = CreateVariableCache();
  for (const auto& control : LiveControls()) {
    const VariableInfo* variable = GetVariableInfo(control->variable_index);
    if (!variable || IsDirectNvramVariable(control->variable_index, *variable)) continue;
    WriteControlDefault(cache, *control, set);
  }
  return cache;
}

}  // namespace vorn::engine
