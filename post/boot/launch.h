// Starting loaders and applications. Each of these returns when the launch fails or the image
// returns.
#pragma once

#include <span>

#include "platform/uefi/device_path.h"

namespace vorn::post {

inline constexpr std::u16string_view kRemovableMediaLoader = u"\\EFI\\BOOT\\BOOTX64.EFI";

// Whether a failure is reported as a status code.
enum class ReportFailure : bool { kNo, kYes };

EFI_STATUS LaunchLoadOption(const uefi::DevicePath& path, ByteSpan optional_data,
                            ReportFailure report);

// `order` holds the options that are still to be tried, this one first; the legacy BIOS gets its
// priorities from it.
EFI_STATUS LaunchBootOption(uint16_t number, std::span<const uint16_t> order = {});

// Boots an entry that the user picked, numbered along the option list. It remembers whether the
// launch showed the user why it failed (a loader refused by Secure Boot).
EFI_STATUS BootNowByIndex(size_t index);

// With the status of the last BootNowByIndex: tells the user that their entry did not boot, unless
// the launch has shown why already. Called once setup has its screen back, which the box needs.
void ReportBootFailure(EFI_STATUS status);

// These try one volume after another, up to the first success.
EFI_STATUS LaunchFirmwareVolumeFile(const EFI_GUID& file);
EFI_STATUS LaunchFileFromAnyVolume(std::u16string_view file);

}  // namespace vorn::post
