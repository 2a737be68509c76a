// Ties each legacy boot option to its group of devices in LegacyDevOrder.
#pragma once

#include "post/boot/boot_entries.h"

namespace vorn::post {

// Gives the options their devices, and rewrites LegacyDevOrder and BootOrder to agree.
EFI_STATUS BuildLegacyDeviceLists();

// The groups of `source` in the order of BootOrder; the options' offsets follow them.
Result<Bytes> SortLegacyDevOrder(ByteSpan source);

// The option's group as stored, or as edited in setup, cut to the option's number of devices.
Result<LegacyOrderGroup> GroupOf(const BootOption& option, OrderSource source);

// The name of the device that comes first.
std::u16string GetLegacyGroupName(const BootOption& option);
bool IsLegacyDeviceDisabled(const BootOption& option, size_t position, OrderSource source);
// Whether a legacy option has no enabled device.
bool IsEmptyLegacyGroup(const BootOption& option);

}  // namespace vorn::post
