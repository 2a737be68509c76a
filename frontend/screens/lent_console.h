// The consoles that a driver is lent while the pages call it. What it writes is kept as the
// firmware's console would show it, and as plain lines for a box; the keys are the real
// console's, and a driver that waits for one is reported, so that its screen can be shown.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/screens/console_grid.h"
#include "platform/base/scope.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/console.h"
#include "platform/uefi/event.h"
#include "platform/uefi/method.h"

namespace vorn::frontend {

// The lines that a driver wrote, without the frame that it drew around them and without blanks at
// their ends; a line on its own for each row that it wrote on.
class ConsoleTranscript {
 public:
  void Write(std::u16string_view text);
  void MoveTo(size_t row);
  bool empty() const;
  std::u16string Take();

 private:
  void EndLine();

  std::u16string lines_;
  std::u16string line_;
  size_t row_ = 0;
};

// What a lent console shows: the transcript for a box at the end of the call, and the grid for
// the window while the call lasts.
struct LentScreen {
  ConsoleTranscript transcript;
  ConsoleGrid grid;
};

// Keeps what the driver writes; the real console's modes are only read. `changed` runs after
// each change to the screen, once the change is whole.
class LentOutput final : public EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL, Pinned {
 public:
  LentOutput(LentScreen& screen, std::function<void()> changed);

  // The console whose modes it has, from the start of the present call.
  void Attach(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& real);
  // Whether a call of the driver's is in the middle of changing the screen.
  bool busy() const { return busy_; }

 private:
  EFI_STATUS OnReset(BOOLEAN extended);
  EFI_STATUS OnOutputString(const char16_t* text);
  EFI_STATUS OnTestString(const char16_t* text);
  EFI_STATUS OnQueryMode(size_t mode, size_t* columns, size_t* rows);
  EFI_STATUS OnSetMode(size_t mode);
  EFI_STATUS OnSetAttribute(size_t attribute);
  EFI_STATUS OnClearScreen();
  EFI_STATUS OnSetCursorPosition(size_t column, size_t row);
  EFI_STATUS OnEnableCursor(BOOLEAN visible);

  template <typename Work>
  EFI_STATUS Change(Work work);
  EFI_STATUS Clear();
  uint8_t Attribute() const;
  ConsoleGrid& Grid();
  void FollowCursor();

  LentScreen& screen_;
  std::function<void()> changed_;
  uefi::TextOutput real_;
  EFI_SIMPLE_TEXT_OUTPUT_MODE mode_{};
  bool busy_ = false;
};

// Tells when a driver waits for a key: on its key event, which is a lent one of ours, or by
// reading again and again and finding none.
class KeyWaiting : Pinned {
 public:
  explicit KeyWaiting(std::function<void()> waiting);

  // The key event that the driver is given for the real one.
  EFI_EVENT Lend(EFI_EVENT real);
  void AfterRead(EFI_STATUS status);

 private:
  // A read that finds no key, once, may only empty the queue; twice in a row is a wait.
  static constexpr int kReadsThatWait = 2;

  void SignalWhenReady() const;

  std::function<void()> waiting_;
  EFI_EVENT real_ = nullptr;
  uefi::Event key_ready_;
  int empty_reads_ = 0;
};

// Hands on the real console's keys.
class LentInput final : public EFI_SIMPLE_TEXT_INPUT_PROTOCOL, Pinned {
 public:
  explicit LentInput(std::function<void()> waiting) : keys_(std::move(waiting)) {
    Reset = uefi::Method<&LentInput::OnReset>;
    ReadKeyStroke = uefi::Method<&LentInput::OnReadKeyStroke>;
  }

  void Attach(EFI_SIMPLE_TEXT_INPUT_PROTOCOL& real) {
    real_ = uefi::TextInput(&real);
    WaitForKey = keys_.Lend(real_.WaitEvent());
  }

 private:
  EFI_STATUS OnReset(BOOLEAN extended) { return real_.TryReset(extended); }
  EFI_STATUS OnReadKeyStroke(EFI_INPUT_KEY* key);

  KeyWaiting keys_;
  uefi::TextInput real_;
};

// The same keys with their shift and toggle states, for a driver that reads them through the
// console's handle. The notifications it registers hold for the call alone.
class LentInputEx final : public EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL, Pinned {
 public:
  explicit LentInputEx(std::function<void()> waiting);
  ~LentInputEx() { Detach(); }

  void Attach(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL& real);
  // The real console's notifications that were registered through this one are withdrawn.
  void Detach();

 private:
  EFI_STATUS OnReset(BOOLEAN extended);
  EFI_STATUS OnReadKeyStrokeEx(EFI_KEY_DATA* key);
  EFI_STATUS OnSetState(uint8_t* toggles);
  EFI_STATUS OnRegisterKeyNotify(EFI_KEY_DATA* key, KeyNotify function, void** handle);
  EFI_STATUS OnUnregisterKeyNotify(void* handle);

  KeyWaiting keys_;
  uefi::TextInputEx real_;
  std::vector<void*> notifications_;
};

}  // namespace vorn::frontend
