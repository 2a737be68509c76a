// The variables that put boot options, driver options and legacy devices in order.
#pragma once

#include "platform/uefi/variable.h"

namespace vorn {

inline constexpr uefi::VariableKey kBootOrderVariable{u"BootOrder"};
inline constexpr uefi::VariableKey kDriverOrderVariable{u"DriverOrder"};
inline constexpr uefi::VariableKey kLegacyDevOrderVariable{
    u"LegacyDevOrder", "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"_guid};
// The device paths of the disabled legacy devices, one after the other.
inline constexpr uefi::VariableKey kDisabledDevsVariable{
    u"DisabledDevs", "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid};

inline constexpr uefi::VariableKey kDefaultBootOrderVariable{
    u"DefaultBootOrder", "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid};
inline constexpr uefi::VariableKey kDefaultDriverOrderVariable{
    u"DefaultDriverOrder", "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid};
inline constexpr uefi::VariableKey kDefaultLegacyDevOrderVariable{
    u"DefaultLegacyDevOrder", "3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"_guid};

// The option numbers of BootOrder or DriverOrder. An odd last byte is left out.
using OptionOrder = std::vector<uint16_t>;
OptionOrder ParseOptionOrder(ByteSpan value);

// LegacyDevOrder is a run of groups, each this header and its 16-bit entries.
struct [[gnu::packed]] LegacyGroupHeader {
  uint32_t bbs_type;
  uint16_t length;  // Of this field and the entries.
};
static_assert(sizeof(LegacyGroupHeader) == 6);

struct LegacyOrderGroup {
  // An entry is a BBS index in the low byte. Any bit of the high byte disables the device.
  static constexpr uint16_t kDisabled = 0xFF00;
  static constexpr bool IsDisabled(uint16_t entry) { return (entry & kDisabled) != 0; }
  static constexpr uint8_t BbsIndex(uint16_t entry) { return static_cast<uint8_t>(entry); }

  size_t size() const { return sizeof(LegacyGroupHeader) + entries.size() * sizeof(uint16_t); }
  bool operator==(const LegacyOrderGroup&) const = default;

  uint32_t bbs_type = 0;
  std::vector<uint16_t> entries;
};

// The group at that offset, unless its length is impossible or passes the value's end.
Result<LegacyOrderGroup> ReadLegacyOrderGroup(ByteSpan value, size_t offset);
// The groups up to the first that cannot be read. Each starts where the one before it ends.
std::vector<LegacyOrderGroup> ParseLegacyDevOrder(ByteSpan value);
Bytes BuildLegacyDevOrder(std::span<const LegacyOrderGroup> groups);

}  // namespace vorn
