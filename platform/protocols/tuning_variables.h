// The board's tuning variables that setup reads beside `Setup`.
#pragma once

#include <cstddef>

#include "platform/protocols/board_variables.h"
#include "platform/protocols/fan_settings.h"

namespace vorn {

// Where the first fan's speed limit lies in `Aerix`, and how far the next fan's is from it.
inline constexpr size_t kAerixFanRecordOffset = offsetof(AerixFanBlock, speed_limit);
inline constexpr size_t kAerixFanRecordSize = sizeof(AerixFanBlock);

// The memory-profile settings.
inline constexpr uefi::VariableKey kOcmrSettingsVariable{
    u"VARSTORE_OCMR_SETTINGS_NAME", "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"_guid};
namespace ocmr_offset {
inline constexpr size_t kProfileTiming = 8;
inline constexpr size_t kProfileEnable = 13;
}  // namespace ocmr_offset

}  // namespace vorn
