// Finds and loads the image that a boot option means.
#pragma once

#include "platform/uefi/device_path.h"

namespace vorn::post {

// Tries the path itself, then again after a repair of the device, then the removable-media loader
// of the volume that it names. A refusal by Secure Boot is shown to the user.
Result<EFI_HANDLE> LoadBootImage(const uefi::DevicePath& path);

// For a path that describes a USB device by class or serial number: a volume of such a device whose
// removable-media loader loads.
Result<EFI_HANDLE> FindUsbBootVolume(const uefi::DevicePath& path);

// How many times the Secure Boot box was shown: a boot that failed after it has been explained.
size_t SecureBootViolationsShown();

// These do nothing for a status that has another cause.
void ShowSecureBootViolation(EFI_STATUS status);
void ShowSecureBootViolationLegacy(EFI_STATUS status);

}  // namespace vorn::post
