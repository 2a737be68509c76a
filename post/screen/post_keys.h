// The keys that count during the POST. They only leave a request; the POST flow acts on it.
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn::post {

// The members of PostTickHook.
void PollPostKeys(EFI_EVENT timer = nullptr);
void PlatformTick(EFI_EVENT timer);

// A member of DriverInitHook.
void InstallPostKeyQuery();

// A member of PostPasswordHook: asks, unless a platform module has checked the password already.
bool CheckPostPassword();

}  // namespace vorn::post
