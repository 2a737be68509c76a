// Switches the screen between the text console and graphics, and locks the keyboard.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"

enum EFI_CONSOLE_CONTROL_SCREEN_MODE : uint32_t {
  EfiConsoleControlScreenText,
  EfiConsoleControlScreenGraphics,
};

struct EFI_CONSOLE_CONTROL_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F42F7782-012E-4C12-9956-49F94304F721"_guid;
  using Self = EFI_CONSOLE_CONTROL_PROTOCOL;

  EFI_STATUS (*GetMode)(Self* This, EFI_CONSOLE_CONTROL_SCREEN_MODE* Mode, BOOLEAN* GopExists,
                        BOOLEAN* StdInLocked);
  EFI_STATUS (*SetMode)(Self* This, EFI_CONSOLE_CONTROL_SCREEN_MODE Mode);
  // The first call locks console input; a second one with the same password unlocks it.
  EFI_STATUS (*LockStdIn)(Self* This, const char16_t* Password);
};

namespace vorn {

inline Result<EFI_CONSOLE_CONTROL_SCREEN_MODE> ConsoleScreenMode(
    EFI_CONSOLE_CONTROL_PROTOCOL& control) {
  auto mode = EfiConsoleControlScreenText;
  TRY(control.GetMode(&control, &mode, nullptr, nullptr));
  return mode;
}

inline EFI_STATUS SetConsoleScreenMode(EFI_CONSOLE_CONTROL_PROTOCOL& control,
                                       EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  return control.SetMode(&control, mode);
}

// Locks console input, or unlocks it when it was locked with the same password.
inline EFI_STATUS ToggleConsoleInputLock(EFI_CONSOLE_CONTROL_PROTOCOL& control,
                                         const std::u16string& password) {
  return control.LockStdIn(&control, password.c_str());
}

}  // namespace vorn
