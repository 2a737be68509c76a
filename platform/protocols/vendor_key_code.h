// The firmware core's key protocol, found on the console input handle.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/console.h"

struct KeyRecord {
  // Only a modifier or a lock key changed.
  constexpr bool IsPartial() const {
    return (toggle_state & EFI_KEY_STATE_EXPOSED) != 0 && scan_code == SCAN_NULL && character == 0;
  }

  uint16_t scan_code = SCAN_NULL;
  char16_t character = 0;
  uint32_t shift_state = 0;
  uint8_t toggle_state = 0;
  uint8_t reserved[3] = {};
  uint32_t physical_key = 0;
  uint32_t vendor_data = 0;
};
static_assert(sizeof(KeyRecord) == 20);

constexpr KeyRecord ToKeyRecord(const EFI_KEY_DATA& data) {
  return {.scan_code = data.Key.ScanCode,
          .character = data.Key.UnicodeChar,
          .shift_state = data.KeyState.KeyShiftState,
          .toggle_state = data.KeyState.KeyToggleState};
}

struct VendorKeyCodeProtocol {
  static constexpr EFI_GUID kGuid = "0ADFB62D-FF74-484C-8944-F85C4BEA87A8"_guid;
  using Self = VendorKeyCodeProtocol;

  EFI_STATUS (*Reset)(Self* self, BOOLEAN extended_verification);
  // EFI_NOT_READY when no key waits.
  EFI_STATUS (*ReadKey)(Self* self, KeyRecord* key);
  EFI_EVENT WaitForKey;
};

namespace vorn {

// EFI_NOT_READY when no key waits.
inline Result<KeyRecord> ReadKey(VendorKeyCodeProtocol& keyboard) {
  KeyRecord key;
  TRY(keyboard.ReadKey(&keyboard, &key));
  return key;
}

}  // namespace vorn
