// Setup's cached copies of the variables that it lists, which the board's hooks and its other
// drivers read and change in place, and which the save then writes.
#pragma once

#include <optional>

#include "platform/base/result.h"
#include "platform/protocols/setup_data.h"
#include "platform/uefi/variable.h"

namespace vorn::post {

// The setup variable of that name and GUID, when setup has one.
std::optional<VariableIndex> FindSetupVariable(const uefi::VariableKey& key);

// The cached value itself, taken from storage when nothing has asked for it yet.
MutableByteSpan CachedValue(VariableIndex index);
// The same, by name: EFI_NOT_FOUND when setup has no such variable.
Result<MutableByteSpan> FindCachedVariable(const uefi::VariableKey& key);

// The cached byte; nothing when the value is shorter.
std::optional<uint8_t> CachedByte(VariableIndex index, size_t offset);

// Changes the cache alone, as a driver that holds the cached copy does.
void SetCachedByte(VariableIndex index, size_t offset, uint8_t value);

}  // namespace vorn::post
