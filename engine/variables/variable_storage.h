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

// Setup's opening reads every variable twice, for the defaults and for the cache, with nothing
// written between. While one of these lives, a variable is taken from storage once; a write of it,
// through StoreVariable, has it read afresh.
class SingleStorageReading {
 public:
  SingleStorageReading();
  ~SingleStorageReading();
  SingleStorageReading(const SingleStorageReading&) = delete;
  SingleStorageReading& operator=(const SingleStorageReading&) = delete;
};

bool IsStorageReadingLive();
// What the live reading has kept is read again, for a change that did not come through
// StoreVariable.
void ForgetStorageReading();

// The index of every setup variable, in order.
std::vector<VariableIndex> AllVariables();

}  // namespace vorn::engine
