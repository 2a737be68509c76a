// What the boot menus call a legacy device.
#pragma once

#include <optional>
#include <string>

#include "post/boot/legacy_bios.h"

namespace vorn::post {

// Where the device is attached, by the last messaging node of its path. The index is in the table.
std::optional<std::u16string> GetLegacyDeviceName(const BbsInfo& bbs, size_t index);

// Its own description, or else its place and type, and then its size; 50 characters at most.
std::u16string DescribeLegacyDevice(const BbsInfo& bbs, size_t index);

}  // namespace vorn::post
