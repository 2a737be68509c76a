// Where a setup variable is kept: in the cache alone, in a UEFI variable, or by its driver.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"

namespace vorn::engine {

bool IsDirectNvramVariable(VariableIndex index, const VariableInfo& variable);
// Whether its driver keeps it, and hands it over in configuration strings.
bool IsRoutedVariable(VariableIndex index, const VariableInfo& variable);

// The stored value, which is never empty.
Result<Bytes> ReadVariableByIndex(VariableIndex index);

// Stores the value and then refreshes the cache from storage.
EFI_STATUS WriteVariableByIndex(VariableIndex index, ByteSpan value);
// The same, but the cache keeps its edits.
EFI_STATUS StoreVariable(VariableIndex index, ByteSpan value);

// The index of every setup variable, in order.
std::vector<VariableIndex> AllVariables();

}  // namespace vorn::engine
