// The answering side of the firmware's two-call idiom.
#pragma once

#include <cstring>
#include <span>
#include <utility>

#include "platform/uefi/abi/status.h"

namespace vorn::test {

// Sets `size` to what the answer needs in bytes, and copies it if the caller had that much room.
template <typename T>
EFI_STATUS AnswerSized(std::span<const T> answer, size_t* size, void* buffer) {
  if (std::exchange(*size, answer.size_bytes()) < answer.size_bytes()) return EFI_BUFFER_TOO_SMALL;
  if (answer.empty()) return EFI_SUCCESS;
  if (!buffer) return EFI_INVALID_PARAMETER;
  std::memcpy(buffer, answer.data(), answer.size_bytes());
  return EFI_SUCCESS;
}

}  // namespace vorn::test
