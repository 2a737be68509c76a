// Thin wrappers over the firmware's text console: its output and its two kinds of key input. Each
// holds an interface that the firmware owns, and may hold none; the caller checks before use.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/console.h"

namespace vorn::uefi {

struct TextModeSize {
  size_t columns = 0;
  size_t rows = 0;
};

class TextOutput {
 public:
  TextOutput() = default;
  explicit TextOutput(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) : console_(console) {}
  // The system table's console output, which a headless machine may lack.
  static TextOutput Console();

  explicit operator bool() const { return console_ != nullptr; }

  // Drawing on a console is best effort by nature: a console that will not show something has no
  // one to tell, and what it shows next is drawn anyway. So these give no status.
  void Reset() const;
  void Write(const char16_t* text) const;  // Up to its terminating zero.
  void SetAttribute(size_t attribute) const;
  void SetCursorPosition(size_t column, size_t row) const;
  void EnableCursor(bool visible) const;
  void Clear() const;

  // A mode change is what the caller decides on, so it hears how it went.
  EFI_STATUS SetMode(size_t mode) const;
  Result<TextModeSize> QueryMode(size_t mode) const;
  size_t CurrentMode() const;
  size_t ModeCount() const;
  bool CursorVisible() const;

 private:
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_ = nullptr;
};

class TextInput {
 public:
  TextInput() = default;
  explicit TextInput(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input) : input_(input) {}
  // The system table's console input, which a headless machine may lack.
  static TextInput Console();

  explicit operator bool() const { return input_ != nullptr; }

  // Drops what was typed so far; a thorough reset also has the driver check its device. That is
  // best effort: a key that stays is read as any other.
  void Reset(bool thorough = false) const;
  // The same, for a caller that hands the console's answer on, as a console lent to a driver does.
  EFI_STATUS TryReset(bool thorough) const;
  // EFI_NOT_READY when no key waits.
  Result<EFI_INPUT_KEY> ReadKey() const;
  EFI_EVENT WaitEvent() const;

 private:
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input_ = nullptr;
};

// The input that also tells the modifier and lock keys.
class TextInputEx {
 public:
  TextInputEx() = default;
  explicit TextInputEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input) : input_(input) {}
  // The extended input on that handle, if it has one.
  static TextInputEx On(EFI_HANDLE handle);

  explicit operator bool() const { return input_ != nullptr; }

  EFI_STATUS Reset(bool thorough) const;
  // EFI_NOT_READY when no key waits.
  Result<EFI_KEY_DATA> ReadKey() const;
  EFI_EVENT WaitEvent() const;
  EFI_STATUS SetState(uint8_t toggles) const;

  using KeyNotify = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::KeyNotify;
  // `notify` runs when that key is pressed, until the handle that this gives is unregistered.
  Result<void*> RegisterKeyNotify(const EFI_KEY_DATA& key, KeyNotify notify) const;
  EFI_STATUS UnregisterKeyNotify(void* handle) const;

 private:
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input_ = nullptr;
};

}  // namespace vorn::uefi
