// Tells the legacy BIOS in which order to try its devices.
#pragma once

#include <span>

#include "post/boot/load_option.h"

namespace vorn::post {

// The devices of the groups in `order`, or of the option alone when that is empty.
EFI_STATUS SetLegacyBootPriorities(const BootOption& option, std::span<const uint16_t> order);

// That device of the group first, then all others along BootOrder.
EFI_STATUS MoveLegacyDeviceFirst(const BootOption& option, size_t position);

// A member of BeforeLoadImageHook: each call of the legacy BIOS tries one device of the group.
void RetryLegacyGroupBoot();

}  // namespace vorn::post
