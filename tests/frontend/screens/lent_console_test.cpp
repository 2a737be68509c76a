#include "frontend/screens/lent_console.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/uefi/method.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::test {
namespace {

using KeyNotify = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::KeyNotify;

EFI_STATUS Noticed(EFI_KEY_DATA* /*key*/) { return EFI_SUCCESS; }

// A keyboard's input with the key states, which keeps what is registered with it and the toggles
// it was last set to.
class KeyboardWithNotifications : public EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
 public:
  struct Registration {
    char16_t character;
    KeyNotify notify;
  };

  KeyboardWithNotifications() : EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL{} {
    ReadKeyStrokeEx = [](Self*, EFI_KEY_DATA*) { return EFI_NOT_READY; };
    SetState = uefi::Method<&KeyboardWithNotifications::OnSetState>;
    RegisterKeyNotify = uefi::Method<&KeyboardWithNotifications::OnRegister>;
    UnregisterKeyNotify = uefi::Method<&KeyboardWithNotifications::OnUnregister>;
  }

  std::vector<char16_t> Registered() const {
    std::vector<char16_t> characters;
    for (const auto& each : registrations) characters.push_back(each->character);
    return characters;
  }

  std::vector<std::unique_ptr<Registration>> registrations;
  std::optional<uint8_t> toggles;

 private:
  EFI_STATUS OnSetState(uint8_t* state) {
    toggles = *state;
    return EFI_SUCCESS;
  }
  EFI_STATUS OnRegister(EFI_KEY_DATA* key, KeyNotify notify, void** handle) {
    registrations.push_back(std::make_unique<Registration>(key->Key.UnicodeChar, notify));
    *handle = registrations.back().get();
    return EFI_SUCCESS;
  }
  EFI_STATUS OnUnregister(void* handle) {
    return std::erase_if(registrations, [&](const auto& each) { return each.get() == handle; })
               ? EFI_SUCCESS
               : EFI_INVALID_PARAMETER;
  }
};

class LentKeys : public FirmwareTest {
 protected:
  // As a driver registers one, through the console's handle.
  void* Register(char16_t character) {
    EFI_KEY_DATA key{.Key = {.ScanCode = 0, .UnicodeChar = character}};
    void* handle = nullptr;
    EXPECT_OK(lent.RegisterKeyNotify(&lent, &key, Noticed, &handle));
    return handle;
  }

  KeyboardWithNotifications keyboard;
  frontend::LentInputEx lent{[] {}};
};

// What a driver registers reaches the keyboard and holds for its call alone: what it leaves
// registered is withdrawn when the call ends, and what it withdraws itself is gone at once.
TEST_F(LentKeys, ADriversKeyNotificationsReachTheKeyboardForTheCallAlone) {
  lent.Attach(keyboard);
  void* first = Register(u'a');
  Register(u'b');
  EXPECT_EQ(keyboard.Registered(), (std::vector<char16_t>{u'a', u'b'}));
  EXPECT_EQ(keyboard.registrations.front()->notify, &Noticed);
  EXPECT_OK(lent.UnregisterKeyNotify(&lent, first));
  EXPECT_EQ(keyboard.Registered(), std::vector<char16_t>{u'b'});
  lent.Detach();
  EXPECT_TRUE(keyboard.registrations.empty());
}

// A driver's own mistakes are answered by the lent console, and the keyboard keeps what it had.
TEST_F(LentKeys, RefusesWhatADriverGetsWrongAndPassesTheToggles) {
  EFI_KEY_DATA key{};
  void* handle = nullptr;
  EXPECT_EQ(lent.RegisterKeyNotify(&lent, &key, Noticed, &handle), EFI_UNSUPPORTED)
      << "before it is lent";
  lent.Attach(keyboard);
  Register(u'a');
  int other = 0;
  EXPECT_EQ(lent.UnregisterKeyNotify(&lent, &other), EFI_INVALID_PARAMETER);
  EXPECT_EQ(lent.RegisterKeyNotify(&lent, nullptr, Noticed, &handle), EFI_INVALID_PARAMETER);
  EXPECT_EQ(lent.RegisterKeyNotify(&lent, &key, nullptr, &handle), EFI_INVALID_PARAMETER);
  EXPECT_EQ(lent.RegisterKeyNotify(&lent, &key, Noticed, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(keyboard.Registered(), std::vector<char16_t>{u'a'});

  EXPECT_EQ(lent.SetState(&lent, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_FALSE(keyboard.toggles.has_value());
  uint8_t toggles = EFI_TOGGLE_STATE_VALID | EFI_CAPS_LOCK_ACTIVE;
  EXPECT_OK(lent.SetState(&lent, &toggles));
  EXPECT_EQ(keyboard.toggles, toggles);
}

}  // namespace
}  // namespace vorn::test
