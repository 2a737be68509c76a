// The basic types of UEFI. Everything under abi/ keeps the standard's names and layouts. UINTN is
// written size_t, and no calling convention is spelled out: the firmware compiler's own is UEFI's,
// and on the host both sides of every call are ours.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

#include "platform/uefi/abi/status.h"

using BOOLEAN = uint8_t;
using EFI_HANDLE = struct OpaqueHandle*;
using EFI_EVENT = struct OpaqueEvent*;
using EFI_HII_HANDLE = struct OpaqueHiiHandle*;
using EFI_STRING_ID = uint16_t;
using EFI_FORM_ID = uint16_t;
using EFI_QUESTION_ID = uint16_t;
using EFI_PHYSICAL_ADDRESS = uint64_t;
using EFI_LBA = uint64_t;

using EFI_TPL = size_t;
inline constexpr EFI_TPL TPL_APPLICATION = 4;
inline constexpr EFI_TPL TPL_CALLBACK = 8;
inline constexpr EFI_TPL TPL_NOTIFY = 16;
inline constexpr EFI_TPL TPL_HIGH_LEVEL = 31;

// Packed, because GUIDs lie at any offset in the firmware's formats.
struct [[gnu::packed]] EFI_GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  constexpr auto operator<=>(const EFI_GUID&) const = default;
};
static_assert(sizeof(EFI_GUID) == 16);

namespace vorn::internal {

void MalformedGuid();  // Never defined: naming it stops the compilation.

constexpr uint32_t GuidField(const char* text, size_t digits) {
  uint32_t value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const char c = text[i];
    const bool is_digit = c >= '0' && c <= '9';
    if (!is_digit && (c < 'A' || c > 'F')) MalformedGuid();
    value = value * 16 + (is_digit ? c - '0' : c - 'A' + 10);
  }
  return value;
}

}  // namespace vorn::internal

// "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid
consteval EFI_GUID operator""_guid(const char* text, size_t length) {
  using vorn::internal::GuidField;
  if (length != 36) vorn::internal::MalformedGuid();
  EFI_GUID guid{GuidField(text, 8),
                static_cast<uint16_t>(GuidField(text + 9, 4)),
                static_cast<uint16_t>(GuidField(text + 14, 4)),
                {}};
  for (size_t i = 0; i < sizeof(guid.Data4); ++i) {
    guid.Data4[i] = static_cast<uint8_t>(GuidField(text + (i < 2 ? 19 : 20) + 2 * i, 2));
  }
  return guid;
}

struct EFI_TIME {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
  uint8_t Pad1;
  uint32_t Nanosecond;
  int16_t TimeZone;
  uint8_t Daylight;
  uint8_t Pad2;
};
static_assert(sizeof(EFI_TIME) == 16);

inline constexpr int16_t EFI_UNSPECIFIED_TIMEZONE = 0x07FF;
