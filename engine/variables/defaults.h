// The standard and the manufacturing defaults. Each set is layered from the stored values, the
// controls' own defaults and the firmware build's default store, in that order.
#pragma once

#include "engine/variables/variable_cache.h"

namespace vorn::engine {

EFI_STATUS BuildDefaultsCaches();

// Adds the defaults of a page that arrived during setup. The variables in `unstored` have no value
// yet, and start from their standard defaults.
void ApplyPageDefaults(const PageInfo& page, std::span<const VariableIndex> unstored);

enum class DefaultSet { kStandard, kManufacturing };

// The stored values, with the controls' own defaults in the variables that drivers keep.
VariableCache FillDefaultsFromControls(DefaultSet set);

// The user's own defaults: a copy of the current values, kept in a setup variable.
EFI_STATUS SaveUserDefaults();
void RestoreUserDefaults();

}  // namespace vorn::engine
