// Reads and writes a setup variable where it is kept.
#pragma once

#include "engine/variables/storage_route.h"
#include "platform/base/result.h"

namespace vorn::engine {

// The stored value, which is never empty.
Result<Bytes> ReadVariableByIndex(VariableIndex index);

// Stores the value and then refreshes the cache from storage.
EFI_STATUS WriteVariableByIndex(VariableIndex index, ByteSpan value);
// The same, but the cache keeps its edits.
EFI_STATUS StoreVariable(VariableIndex index, ByteSpan value);

// The index of every setup variable, in order.
std::vector<VariableIndex> AllVariables();

}  // namespace vorn::engine
