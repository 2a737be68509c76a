// Console control. OVMF draws its text into the one frame buffer in either mode, so the mode only
// decides whether the text cursor may show.
#include "platform/protocols/console_control.h"

#include <optional>

#include "platform/base/global.h"
#include "platform/base/secret.h"
#include "platform/base/text.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/method.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::board {
namespace {

// While it lives, the console's input refuses every read.
class InputLock : Pinned {
 public:
  InputLock(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL& extended, std::u16string_view password)
      : password_(password),
        simple_read_(uefi::SystemTable().ConIn->ReadKeyStroke, kRefuse),
        extended_read_(extended.ReadKeyStrokeEx, kRefuse) {}

  bool OpensWith(std::u16string_view password) const { return password == password_.view(); }

 private:
  static constexpr auto kRefuse = [](auto*, auto*) { return EFI_ACCESS_DENIED; };

  SecretText password_;
  ScopedValue<decltype(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::ReadKeyStroke)> simple_read_;
  ScopedValue<decltype(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::ReadKeyStrokeEx)> extended_read_;
};

class ConsoleControl : public EFI_CONSOLE_CONTROL_PROTOCOL {
 public:
  EFI_STATUS Start() {
    GetMode = uefi::Method<&ConsoleControl::Report>;
    SetMode = uefi::Method<&ConsoleControl::Switch>;
    LockStdIn = uefi::Method<&ConsoleControl::ToggleLock>;
    installation_ = TRY(uefi::Install<EFI_CONSOLE_CONTROL_PROTOCOL>(*this));
    return EFI_SUCCESS;
  }

 private:
  EFI_STATUS Report(EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, BOOLEAN* has_graphics, BOOLEAN* locked) {
    if (!mode) return EFI_INVALID_PARAMETER;
    *mode = mode_;
    if (has_graphics) *has_graphics = uefi::IsInstalled(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid);
    if (locked) *locked = lock_.has_value();
    return EFI_SUCCESS;
  }

  EFI_STATUS Switch(EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
    if (mode > EfiConsoleControlScreenGraphics) return EFI_INVALID_PARAMETER;
    auto* console = uefi::SystemTable().ConOut;
    if (console && mode == EfiConsoleControlScreenGraphics) {
      // A cursor that stays on is drawn over by the graphics.
      IgnoreError(console->EnableCursor(console, false));
    }
    mode_ = mode;
    return EFI_SUCCESS;
  }

  EFI_STATUS ToggleLock(const char16_t* password) {
    auto* input = TRY(
        uefi::RequireOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(uefi::SystemTable().ConsoleInHandle));
    if (!lock_) {
      lock_.emplace(*input, TextOrEmpty(password));
      return EFI_SUCCESS;
    }
    if (!lock_->OpensWith(TextOrEmpty(password))) return EFI_ACCESS_DENIED;
    lock_.reset();
    return input->Reset(input, false);  // What was typed meanwhile does not count.
  }

  EFI_CONSOLE_CONTROL_SCREEN_MODE mode_ = EfiConsoleControlScreenText;
  std::optional<InputLock> lock_;
  uefi::Installation installation_;
};

}  // namespace

EFI_STATUS StartConsoleControl(EFI_HANDLE) { return Global<ConsoleControl>().Start(); }

}  // namespace vorn::board
