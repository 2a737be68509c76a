// Offered by the board's module that knows the memory modules' overclocking profiles. Easy mode
// shows and chooses them through it.
#pragma once

#include "platform/uefi/abi/types.h"

struct QvProfileProtocol {
  static constexpr EFI_GUID kGuid = "20E28787-DF32-4BDA-B7E7-CBBDA3371EF8"_guid;
  static constexpr uint8_t kNoProfile = 255;
  static constexpr size_t kNameLength = 32;

  enum Support : uint8_t { kNone = 0, kFirstOnly = 1, kSecondOnly = 2, kBoth = 3 };

  Support (*GetSupport)();
  // By the index among the choices that easy mode offers for the support.
  EFI_STATUS (*SelectProfile)(uint8_t index);
  // kNoProfile when none is in use.
  EFI_STATUS (*GetCurrentProfile)(uint8_t* profile);
  // The current profile's name, ended by a zero.
  char16_t profile_name[kNameLength];
};
