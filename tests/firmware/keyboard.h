// The console input, through its three protocols, fed by a script of keys.
#pragma once

#include <deque>
#include <string_view>

#include "platform/protocols/vendor_key_code.h"
#include "platform/uefi/abi/tables.h"
#include "tests/firmware/events.h"

namespace vorn::test {

constexpr KeyRecord ScanKey(uint16_t scan_code, uint32_t modifiers = 0) {
  return {.scan_code = scan_code,
          .shift_state = EFI_SHIFT_STATE_VALID | modifiers,
          .toggle_state = EFI_TOGGLE_STATE_VALID};
}

constexpr KeyRecord CharacterKey(char16_t character, uint32_t modifiers = 0) {
  KeyRecord key = ScanKey(SCAN_NULL, modifiers);
  key.character = character;
  return key;
}

inline constexpr KeyRecord kEnterKey = CharacterKey(CHAR_CARRIAGE_RETURN);
inline constexpr KeyRecord kEscapeKey = ScanKey(SCAN_ESC);

class Keyboard : Pinned {
 public:
  void Connect(EFI_SYSTEM_TABLE& system);

  // Typed as a person would: each key comes `gap` after the one before was read, so that code that
  // drops a burst loses none. A reset of the console does not take these back.
  void Press(const KeyRecord& key) { script_.push_back({key, gap}); }
  void Type(std::u16string_view text);
  // Comes right behind the key before it.
  void PressAtOnce(const KeyRecord& key) { script_.push_back({key, {}}); }

  size_t unread() const { return script_.size(); }

  Duration gap = std::chrono::milliseconds(20);

 private:
  struct ScriptedKey {
    KeyRecord key;
    Duration delay;
  };

  bool Ready() const;
  EFI_STATUS Read(KeyRecord* key);

  std::deque<ScriptedKey> script_;
  std::optional<Duration> last_read_;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL simple_{};
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL extended_{};
  VendorKeyCodeProtocol vendor_{};
};

}  // namespace vorn::test
