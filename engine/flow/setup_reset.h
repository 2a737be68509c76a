// The engine's own members of SetupResetHook, which runs just before setup resets the machine.
#pragma once

namespace vorn::engine {

void ClearCmosResetBit();

// Makes unlocked, password-protected drives lock again at the reset, as they would at power-on.
void DisableDriveSettingsPreservation();

}  // namespace vorn::engine
