// The board's tuning variables that setup reads beside `Setup`.
#pragma once

#include "platform/protocols/board_variables.h"

namespace vorn {

// The fan settings, one record per fan.
inline constexpr uefi::VariableKey kAerixVariable{u"Aerix", kSetupGuid};
inline constexpr size_t kAerixFanRecordOffset = 8;
inline constexpr size_t kAerixFanRecordSize = 22;

// The memory-profile settings.
inline constexpr uefi::VariableKey kOcmrSettingsVariable{
    u"VARSTORE_OCMR_SETTINGS_NAME", "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"_guid};
namespace ocmr_offset {
inline constexpr size_t kProfileTiming = 8;
inline constexpr size_t kProfileEnable = 13;
}  // namespace ocmr_offset

}  // namespace vorn
