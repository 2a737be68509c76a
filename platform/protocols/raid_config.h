// The board's RAID driver as setup's RAID wizard drives it: its forms' questions, the bytes of its
// configuration variable, and the strings that it fills on request.
#pragma once

#include "platform/uefi/variable.h"

namespace vorn {

// The driver's configuration access sits on a handle whose path begins with this vendor node.
inline constexpr EFI_GUID kRaidDeviceGuid = "6AFD57F7-ED36-4BAD-9B8A-BA541520EF51"_guid;
// Its package list, and its configuration variable.
inline constexpr EFI_GUID kRaidConfigGuid = "D37BCD57-ABA1-44E6-A92C-898B158F2F59"_guid;
inline constexpr uefi::VariableKey kRaidConfigVariable{u"RstHiiConfig", kRaidConfigGuid};
inline constexpr uint16_t kRaidConfigSize = 107;

// Left for the next start: 1 once the user has enabled RAID mode, after which the board brings its
// RAID driver up; 2 when the board's tools only ask for the wizard's RAID pages. Either opens them.
inline constexpr uefi::VariableKey kWizardRaidFlagVariable{
    u"WizardRaidFlag", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
inline constexpr uint8_t kRaidEnabledFlag = 1;
inline constexpr uint8_t kOpenRaidWizardFlag = 2;

inline constexpr size_t kRaidPortCount = 6;
inline constexpr size_t kRaidVolumeSlots = 4;

// The order of the values is that of the wizard's port-mode buttons.
enum class RaidPortType : uint8_t { kPcie = 0, kSata = 1 };

namespace raid_offset {
inline constexpr size_t kLevel = 35;
inline constexpr size_t kMayJoin = 41;         // Bit k: the disk on port k may join a volume.
inline constexpr size_t kFirstSelection = 45;  // One byte per port.
inline constexpr size_t kStriped = 68;
inline constexpr size_t kPortsWithDisk = 94;
inline constexpr size_t kVolumeMembers = 102;  // Of the volume whose details were opened last.
inline constexpr size_t kVolumes = 106;        // Bit v: volume v exists.
}  // namespace raid_offset

namespace raid_question {
inline constexpr uint16_t kOpenCreate = 0x8009;
inline constexpr uint16_t kLevel = 0x800A;
inline constexpr uint16_t kStriped = 0x8012;
inline constexpr uint16_t kCreate = 0x8124;
inline constexpr uint16_t kFirstVolumeDetails = 0x8011;  // Then one every kStep, by volume.
inline constexpr uint16_t kFirstDiskDetails = 0x8019;    // By port.
inline constexpr uint16_t kFirstMemberDetails = 0x8021;  // By port.
inline constexpr uint16_t kFirstSelectDisk = 0x8032;     // By port.
inline constexpr uint16_t kStep = 0x100;
}  // namespace raid_question

// The values of the level question, of the striped question and of a disk's selection.
namespace raid_value {
inline constexpr uint8_t kMirror = 2;
inline constexpr uint8_t kParity = 4;
inline constexpr uint8_t kStripedMirror = 8;
inline constexpr uint8_t kStriped = 64;
inline constexpr uint8_t kSelected = 2;
}  // namespace raid_value

namespace raid_string {
inline constexpr EFI_STRING_ID kVolumeName = 186;
inline constexpr EFI_STRING_ID kVolumeLevel = 189;
inline constexpr EFI_STRING_ID kVolumeSize = 194;
inline constexpr EFI_STRING_ID kVolumeStatus = 197;
inline constexpr EFI_STRING_ID kDiskPort = 275;
inline constexpr EFI_STRING_ID kDiskModel = 282;
inline constexpr EFI_STRING_ID kDiskSize = 285;
inline constexpr EFI_STRING_ID kDiskType = 294;  // "SATA" or "PCIe".
inline constexpr EFI_STRING_ID kLast = kDiskType;
}  // namespace raid_string

}  // namespace vorn
