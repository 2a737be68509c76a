// The variables that the driver shares with the board's own modules.
#pragma once

#include "platform/uefi/variable.h"

namespace vorn {

inline constexpr EFI_GUID kSetupGuid = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid;

inline constexpr uefi::VariableKey kSetupVariable{u"Setup", kSetupGuid};
inline constexpr size_t kSetupVariableSize = 467;

// The bytes of `Setup` that the driver itself reads or writes. The rest are the board's.
namespace setup_offset {
inline constexpr size_t kFastBoot = 4;
inline constexpr size_t kFastBootMode = 5;
inline constexpr size_t kPostNotice = 366;
inline constexpr size_t kPostNoticePending = 367;
inline constexpr size_t kCsmSelection = 438;
inline constexpr size_t kCsmLaunch = 439;  // A CsmLaunch.
inline constexpr size_t kCsmPolicy = 444;
inline constexpr size_t kNetworkRoms = 445;
inline constexpr size_t kStartInEasyMode = 452;
inline constexpr size_t kTuningChoice = 453;
inline constexpr size_t kNoPageSlides = 454;
}  // namespace setup_offset

// Whether the compatibility module starts, for legacy systems and option ROMs.
enum class CsmLaunch : uint8_t { kOn = 1, kOff = 2 };

// Which of the optional items this board has.
struct SIBoardItemControl {
  uint8_t reserved0;
  uint8_t boot_override_key;  // F8 opens the boot menu in easy mode.
  uint8_t reserved2[5];
  uint8_t show_post_prompt;
  uint8_t reserved8;
  uint8_t board_item;  // Takes one picture off each of the main screens.
  uint8_t reserved10[11];
  uint8_t reports_master_password;  // 1: the drive page is told whether one is set.
  uint8_t reserved22[2];
  uint8_t internet_update;  // 0: not offered.
  uint8_t reserved25[4];
};
static_assert(sizeof(SIBoardItemControl) == 29);

inline constexpr uefi::VariableKey kBoardItemControlVariable{
    u"SIBoardItemControl", "0024FD50-3BC1-436C-BDDD-2C92515C1285"_guid};

inline Result<SIBoardItemControl> ReadBoardItemControl() {
  return uefi::GetVariableAs<SIBoardItemControl>(kBoardItemControlVariable);
}

// The firmware's network stack, on when its first byte is 1.
inline constexpr uefi::VariableKey kNetworkStackVariable{
    u"NetworkStackVar", "D1405D16-7AFC-4695-BB12-41459D3695A2"_guid};
inline constexpr size_t kNetworkStackVariableSize = 8;
// One byte, 1 or missing in the field; anything else while the factory tests the board.
inline constexpr uefi::VariableKey kFactoryTestVariable{
    u"FTMActiveFlag", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
// The board's lights: the mode (0 off, 1 on) is kept in two of its bytes.
inline constexpr uefi::VariableKey kLightingVariable{u"SetupLedData", kSetupGuid};
inline constexpr size_t kLightingVariableSize = 4;
inline constexpr size_t kLightingModeBytes[] = {0, 3};

inline constexpr uefi::VariableKey kPlatformLangVariable{u"PlatformLang"};
inline constexpr uefi::VariableKey kPlatformLangCodesVariable{u"PlatformLangCodes"};

}  // namespace vorn
