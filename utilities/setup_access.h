// The setup variables as the board's tools reach them: through the setup services, in the
// engine's own cache.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/variable.h"

namespace vorn::utilities {

// EFI_NOT_FOUND also when the setup services are not there yet.
Result<MutableByteSpan> FindCachedVariable(const uefi::VariableKey& key);

// A byte of a cached value, or nothing when the value is shorter.
inline uint8_t* ByteAt(MutableByteSpan value, size_t offset) {
  return offset < value.size() ? &value[offset] : nullptr;
}

}  // namespace vorn::utilities
