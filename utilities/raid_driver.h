// The RAID wizard's requests to the board's RAID driver: the driver's own form questions, asked
// through its configuration access, and the configuration bytes and strings that it answers in.
// Each request fails, and changes nothing, while the driver, its variable or its strings are not
// there.
#pragma once

#include <optional>
#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/hii.h"
#include "utilities/raid_disks.h"

namespace vorn::utilities {

class RaidDriver {
 public:
  // The driver as found at the first call in a run of setup.
  static RaidDriver& Get();

  bool IsPresent() const { return access_ && handle_; }

  // Bit k: port k has a disk; may join a volume. Bit v: volume v exists.
  std::optional<RaidPortSet> PortsWithDisk() const;
  std::optional<RaidPortSet> PortsThatMayJoin() const;
  std::optional<uint8_t> Volumes() const;

  // The disk on that port, as "Port k: MODEL\nSIZE, TYPE", when its type is `mode` or `any_type`
  // is set. Learns the port's type on the way.
  std::optional<std::u16string> DiskText(size_t port, RaidPortType mode, bool any_type);
  // The same for a member of the volume whose details were opened last.
  std::optional<std::u16string> MemberDiskText(size_t port, RaidPortType mode, bool any_type);
  const RaidPortTypes& port_types() const { return types_; }

  // Opens a volume's details: its members, its name, its summary with or without its status.
  std::optional<RaidPortSet> VolumeMembers(size_t volume);
  std::optional<std::u16string> VolumeName(size_t volume);
  std::optional<std::u16string> VolumeText(size_t volume, bool with_status);

  // Asks for a volume of that level over exactly those disks.
  EFI_STATUS CreateVolume(RaidLevel level, RaidPortSet members);

 private:
  RaidDriver();

  std::optional<uint8_t> ConfigByte(size_t offset) const;
  bool SetConfigByte(size_t offset, uint8_t value) const;
  // A REF, or a value that is set: CHANGING, then CHANGED.
  EFI_STATUS Open(uint16_t question) const;
  EFI_STATUS Set(uint16_t question, uint8_t value) const;
  EFI_STATUS Call(EFI_BROWSER_ACTION action, uint16_t question, EFI_IFR_TYPE type,
                  EFI_IFR_TYPE_VALUE value) const;
  std::u16string Text(EFI_STRING_ID id) const;
  std::optional<std::u16string> DescribeDisk(uint16_t first_question, size_t port,
                                             RaidPortType mode, bool any_type);

  EFI_HII_CONFIG_ACCESS_PROTOCOL* access_ = nullptr;
  EFI_HII_HANDLE handle_ = nullptr;
  RaidPortTypes types_{};
};

}  // namespace vorn::utilities
