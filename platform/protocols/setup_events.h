// The GUIDs under which setup tells other drivers what it does with the settings. Each is installed
// and at once withdrawn.
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn {

// Before a save writes anything, and after it has written everything.
inline constexpr EFI_GUID kSaveChangesEventGuid = "F7AE935C-E0CF-42C6-A634-E92D73AEB107"_guid;
inline constexpr EFI_GUID kDriverOrderSavedEventGuid = "D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"_guid;

inline constexpr EFI_GUID kBootOrderChangeEventGuid = "1B6BC809-C986-4937-934F-1EA58622FE50"_guid;
inline constexpr EFI_GUID kLoadDefaultsEventGuid = "855FBEB3-0535-4A69-9B6C-2A90E5739707"_guid;
inline constexpr EFI_GUID kLoadPreviousValuesEventGuid =
    "AD138458-C1BF-4D2A-A806-6DFDA004024F"_guid;

}  // namespace vorn
