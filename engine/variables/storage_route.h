// Where a setup variable is kept: in the cache alone, in a UEFI variable, or by its driver.
#pragma once

#include <algorithm>

#include "engine/forms/records.h"

namespace vorn::engine {

// Whole runs of the setup data's variables get the same treatment.
struct IndexRange {
  uint32_t first;
  uint32_t last = first;
};

constexpr bool IsAmong(VariableIndex index, std::span<const IndexRange> ranges) {
  return std::ranges::any_of(ranges, [number = ToUnderlying(index)](const IndexRange& range) {
    return number >= range.first && number <= range.last;
  });
}

inline bool IsDirectNvramVariable(VariableIndex index, const VariableInfo& variable) {
  constexpr IndexRange kDirectVariables[] = {{1, 15}, {22, 25}, {47, 54}};
  return variable.flags.Has(VariableFlag::kEfiVarStore) || IsAmong(index, kDirectVariables);
}

// Whether its driver keeps it, and hands it over in configuration strings.
inline bool IsRoutedVariable(VariableIndex index, const VariableInfo& variable) {
  return !variable.flags.Has(VariableFlag::kEngineHeld) && !IsDirectNvramVariable(index, variable);
}

}  // namespace vorn::engine
