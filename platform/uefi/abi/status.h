// EFI_STATUS, as a type that cannot be dropped or mistaken for a number.
#pragma once

#include <cstdint>

inline constexpr uint64_t kStatusError = uint64_t{1} << 63;
inline constexpr uint64_t kStatusOem = uint64_t{1} << 62;
inline constexpr uint64_t kStatusVendor = uint64_t{1} << 61;

// The statuses that `StatusToName` knows.
#define VORN_NAMED_STATUSES(X)                                  \
  X(EFI_SUCCESS, 0)                                             \
  X(EFI_LOAD_ERROR, kStatusError | 1)                           \
  X(EFI_INVALID_PARAMETER, kStatusError | 2)                    \
  X(EFI_UNSUPPORTED, kStatusError | 3)                          \
  X(EFI_BAD_BUFFER_SIZE, kStatusError | 4)                      \
  X(EFI_BUFFER_TOO_SMALL, kStatusError | 5)                     \
  X(EFI_NOT_READY, kStatusError | 6)                            \
  X(EFI_DEVICE_ERROR, kStatusError | 7)                         \
  X(EFI_WRITE_PROTECTED, kStatusError | 8)                      \
  X(EFI_OUT_OF_RESOURCES, kStatusError | 9)                     \
  X(EFI_VOLUME_CORRUPTED, kStatusError | 10)                    \
  X(EFI_VOLUME_FULL, kStatusError | 11)                         \
  X(EFI_NO_MEDIA, kStatusError | 12)                            \
  X(EFI_MEDIA_CHANGED, kStatusError | 13)                       \
  X(EFI_NOT_FOUND, kStatusError | 14)                           \
  X(EFI_ACCESS_DENIED, kStatusError | 15)                       \
  X(EFI_NO_RESPONSE, kStatusError | 16)                         \
  X(EFI_NO_MAPPING, kStatusError | 17)                          \
  X(EFI_TIMEOUT, kStatusError | 18)                             \
  X(EFI_NOT_STARTED, kStatusError | 19)                         \
  X(EFI_ALREADY_STARTED, kStatusError | 20)                     \
  X(EFI_ABORTED, kStatusError | 21)                             \
  X(EFI_ICMP_ERROR, kStatusError | 22)                          \
  X(EFI_TFTP_ERROR, kStatusError | 23)                          \
  X(EFI_PROTOCOL_ERROR, kStatusError | 24)                      \
  X(EFI_INCOMPATIBLE_VERSION, kStatusError | 25)                \
  X(EFI_SECURITY_VIOLATION, kStatusError | 26)                  \
  X(EFI_CRC_ERROR, kStatusError | 27)                           \
  X(EFI_END_OF_MEDIA, kStatusError | 28)                        \
  X(EFI_UNDEFINED_29, kStatusError | 29)                        \
  X(EFI_UNDEFINED_30, kStatusError | 30)                        \
  X(EFI_INTERRUPT_PENDING, kStatusError | kStatusVendor | 0)    \
  X(EFI_REQUEST_UNLOAD_IMAGE, kStatusError | kStatusVendor | 1) \
  X(EFI_NOT_AVAILABLE_YET, kStatusError | kStatusVendor | 2)    \
  X(EFI_DBE_EOF, kStatusError | kStatusOem | 1)                 \
  X(EFI_DBE_BOF, kStatusError | kStatusOem | 2)                 \
  X(EFI_WARN_UNKNOWN_GLYPH, 1)                                  \
  X(EFI_WARN_DELETE_FAILURE, 2)                                 \
  X(EFI_WARN_WRITE_FAILURE, 3)                                  \
  X(EFI_WARN_BUFFER_TOO_SMALL, 4)                               \
  X(EFI_WARN_INTERRUPT_SOURCE_PENDING, kStatusVendor | 0)       \
  X(EFI_WARN_INTERRUPT_SOURCE_QUIESCED, kStatusVendor | 1)

enum class [[nodiscard]] EFI_STATUS : uint64_t {
  EFI_END_OF_FILE = kStatusError | 31,
  EFI_INVALID_LANGUAGE = kStatusError | 32,
  EFI_COMPROMISED_DATA = kStatusError | 33,
  EFI_HTTP_ERROR = kStatusError | 35,
  EFI_CONNECTION_FIN = kStatusError | 104,
  EFI_CONNECTION_RESET = kStatusError | 105,
  EFI_CONNECTION_REFUSED = kStatusError | 106,
#define VORN_STATUS_VALUE(name, value) name = (value),
  VORN_NAMED_STATUSES(VORN_STATUS_VALUE)
#undef VORN_STATUS_VALUE
};
using enum EFI_STATUS;

// Warnings are not errors.
constexpr bool IsError(EFI_STATUS status) {
  return (static_cast<uint64_t>(status) & kStatusError) != 0;
}
