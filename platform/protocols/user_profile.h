// The board's maker and checker of settings profiles, which its form hands to the profile page
// through SetupServicesProtocol.ShowUsbProfilePage. The page stores a profile's bytes as they are.
#pragma once

#include "platform/uefi/abi/types.h"

enum class ProfileOperation : uintptr_t {
  kApply = 0,  // Checks the profile in the buffer and applies it.
  kMake = 1,   // Gives the current settings' profile in a pool block that the caller frees.
};

// What kApply answers; kMake answers kApplied or kUnknownError.
enum class ProfileResult : intptr_t {
  kApplied = 0,
  kDamaged = -1,
  kOtherPlatform = -2,
  kOtherCpuFamily = -3,
  kOtherControlVersion = -4,
  kUnknownError = -5,
};

using ProfileCallback = ProfileResult (*)(ProfileOperation operation, size_t* size, void** buffer);
