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

// Boots an entry that the user picked, numbered along the option list.
EFI_STATUS BootNowByIndex(size_t index);

// These try one volume after another, up to the first success.
EFI_STATUS LaunchFirmwareVolumeFile(const EFI_GUID& file);
EFI_STATUS LaunchFileFromAnyVolume(std::u16string_view file);

}  // namespace vorn::post
