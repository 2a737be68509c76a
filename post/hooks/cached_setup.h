// The board's hooks read and change setup's cached copies of the board's variables, which the save
// then writes.
#pragma once

#include <optional>

#include "platform/protocols/setup_data.h"
#include "platform/uefi/variable.h"

namespace vorn::post {

// The setup variable of that name and GUID, when setup has one.
std::optional<VariableIndex> FindSetupVariable(const uefi::VariableKey& key);

// The cached byte; nothing when the value is shorter.
std::optional<uint8_t> CachedByte(VariableIndex index, size_t offset);

// Changes the cache alone, as a driver that holds the cached copy does.
void SetCachedByte(VariableIndex index, size_t offset, uint8_t value);

}  // namespace vorn::post
