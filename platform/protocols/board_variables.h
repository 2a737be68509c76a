// The variables that the driver shares with the board's own modules.
#pragma once

#include "platform/uefi/variable.h"

namespace vorn {

inline constexpr EFI_GUID kSetupGuid = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid;

inline constexpr uefi::VariableKey kSetupVariable{u"Setup", kSetupGuid};
inline constexpr size_t kSetupVariableSize = 467;

// The bytes of `Setup` that the driver itself reads or writes. The rest are the board's.
namespace setup_offset {
inline constexpr size_t kStartInEasyMode = 452;
inline constexpr size_t kTuningChoice = 453;
inline constexpr size_t kNoPageSlides = 454;
}  // namespace setup_offset

inline constexpr uefi::VariableKey kPlatformLangVariable{u"PlatformLang"};
inline constexpr uefi::VariableKey kPlatformLangCodesVariable{u"PlatformLangCodes"};

}  // namespace vorn
