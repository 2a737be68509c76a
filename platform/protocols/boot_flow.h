// How other modules change what the next POST does: they leave a value in the BootFlow variable.
#pragma once

#include "platform/uefi/variable.h"

namespace vorn {

enum class BootFlow : uint32_t {
  kNormal = 0,
  kError = 1,  // Opens the error page and refuses to boot.
  kRecovery = 2,
  kFirstBoot = 4,  // Opens setup; the operating system's request becomes this.
  kNoSetup = 5,    // Boots at once, and does not fall back to setup.
  kBootMenu = 6,
  kFastBoot = 7,  // Another module has chosen what to boot, and does the booting.
  kUpdate = 9,
  kHotKeyOption = 0xA,
  kShowImage = 0xB,
  kBoardKey = 0x1005,
  kBoardSetup1 = 0xA001,
  kBoardSetup2 = 0xA002,
};

inline constexpr uefi::VariableKey kBootFlowVariable{u"BootFlow",
                                                     "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"_guid};
// Wins over BootFlow unless it is zero.
inline constexpr uefi::VariableKey kTpmBootFlowVariable{
    u"TPMBootFlow", "B6460A49-0AC1-484F-AE58-F16EB239DB3D"_guid};

// The moments of the POST that other drivers can watch, each as a protocol that comes and goes.
inline constexpr EFI_GUID PostFlowEarlyEventGuid = "FEF8E123-4A35-404C-9495-DCCE763711EF"_guid;
inline constexpr EFI_GUID PostKeyWaitEventGuid = "1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"_guid;
inline constexpr EFI_GUID PostTimeoutEventGuid = "CAD40D6E-C871-4398-910D-2D74EE94711A"_guid;
inline constexpr EFI_GUID SetupExitEventGuid = "03CCB061-CDA8-4C45-9609-ECDBCFD9E239"_guid;
inline constexpr EFI_GUID BootReturnEventGuid = "C48D651C-9D0E-4CE7-AD39-EDD1AB836B30"_guid;
inline constexpr EFI_GUID BeforeLaunchEventGuid = "3677770F-EFB2-43B2-B8AE-B302E9604882"_guid;
inline constexpr EFI_GUID AfterLaunchEventGuid = "8C12A959-70BC-4362-B437-B80514A1916E"_guid;
inline constexpr EFI_GUID ShellLaunchEventGuid = "6F1D3A84-92C7-4B5E-A013-7D48E2B9C651"_guid;
// Installed for as long as an entry that the user picked is being launched.
inline constexpr EFI_GUID BootNowMarkerGuid = "C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E"_guid;

// The firmware-volume file of the built-in shell.
inline constexpr EFI_GUID kShellFileGuid = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;
// The file under which the platform's own firmware carries its shell, on boards that do not ship
// the built-in one.
inline constexpr EFI_GUID kFirmwareShellFileGuid = "7C04A583-9E3E-4F1C-AD65-E05268D0B4D1"_guid;

}  // namespace vorn
