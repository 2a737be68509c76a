/*
 * Feeds scripted keys to code that reads the console. Connect builds three input protocols over
 * one script and one wait event, so a key read through one is gone for the others. Ready decides
 * when the front key is due on the event clock, Read hands it out, and the event's poll function
 * asks Ready as well.
 */
#include "tests/firmware/keyboard.h"

#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

Keyboard& Self() { return Firmware::Current().keyboard(); }

}  // namespace

void Keyboard::Connect(EFI_SYSTEM_TABLE& system) {
  const auto poll = [](EFI_EVENT event, void*) {
    // Signals only while a key is due, so that a wait does not end before Read can succeed.
    if (Self().Ready()) IgnoreError(Firmware::Current().events().Signal(event));
  };
  EFI_EVENT key_waits = nullptr;
  IgnoreError(
      system.BootServices->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, poll, nullptr, &key_waits));

  const auto succeed = [](auto...) { return EFI_SUCCESS; };
  const auto unsupported = [](auto...) { return EFI_UNSUPPORTED; };
  const auto read_simple = [](auto*, EFI_INPUT_KEY* out) {
    KeyRecord key;
    TRY(Self().Read(&key));
    *out = {key.scan_code, key.character};
    return EFI_SUCCESS;
  };
  const auto read_extended = [](auto*, EFI_KEY_DATA* out) {
    KeyRecord key;
    TRY(Self().Read(&key));
    *out = {{key.scan_code, key.character}, {key.shift_state, key.toggle_state}};
    return EFI_SUCCESS;
  };
  simple_ = {succeed, read_simple, key_waits};
  extended_ = {succeed, read_extended, key_waits, succeed, unsupported, unsupported};
  vendor_ = {succeed, [](auto*, KeyRecord* key) { return Self().Read(key); }, key_waits};

  Firmware& firmware = Firmware::Current();
  system.ConIn = &simple_;
  system.ConsoleInHandle =
      firmware.Install(vendor_, firmware.Install(extended_, firmware.Install(simple_)));
}

void Keyboard::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(CharacterKey(character));
}

bool Keyboard::Ready() const {
  // Before any read the front key is due at once. Later the delay counts from the last read: with
  // 20 ms, a read at 100 ms makes the next key due at 120 ms.
  return !script_.empty() &&
         (!last_read_ || Firmware::Current().events().now() >= *last_read_ + script_.front().delay);
}

EFI_STATUS Keyboard::Read(KeyRecord* key) {
  if (!Ready()) {
    Firmware::Current().processor().Poll();
    return EFI_NOT_READY;
  }
  *key = script_.front().key;
  script_.pop_front();
  last_read_ = Firmware::Current().events().now();
  return EFI_SUCCESS;
}

}  // namespace vorn::test
