// Walking the hand-off blocks.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/abi/hob.h"

namespace vorn::uefi {

// Every block of that type with its header, in list order.
std::vector<ByteSpan> FindHobsByType(EFI_HOB_TYPE type);

// A full configuration when the firmware publishes no list.
EFI_BOOT_MODE BootMode();

}  // namespace vorn::uefi
