// The graphical setup from start to end: the screen mode, the pointer, the desktop, the pages, the
// main loop, and afterwards the clean-up and, if a setting asks for one, the reset.
#pragma once

#include "platform/uefi/abi/console.h"

namespace vorn::frontend {

// EFI_NOT_FOUND when there is no graphics output or no pointer driver. Setup can be run again in
// the same boot, from the POST or from SendForm, and starts afresh each time.
EFI_STATUS RunGraphicalSetup();

// Into the first mode that is 1024 pixels wide, if there is one.
void SelectSetupGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics);

// Before the POST picks its way: a board tool that asked for setup at the next start gets it.
void ReadStartPageFlags();

// Once a boot: tells the platform that setup is entered, and asks for the setup password.
void SignalSetupEntry();

// Shows the pages, building them at the first call of a run. Setup is left, with a word on why,
// when they cannot be built.
void EnterAdvancedMode();

// The language that setup was entered in, or last saved in, is the one that leaving without
// saving puts back.
void RememberSetupLanguage();
void RestoreSetupLanguage();

}  // namespace vorn::frontend
