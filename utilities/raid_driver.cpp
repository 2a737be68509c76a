#include "utilities/raid_driver.h"

#include "engine/forms/forms_package.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/driver_call.h"
#include "frontend/menu/session.h"
#include "platform/base/format.h"
#include "platform/base/scope.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/protocol.h"
#include "utilities/setup_access.h"

namespace vorn::utilities {
namespace {

constexpr unsigned kPortBit = 1;

// The configuration access on the handle whose path begins with the driver's vendor node.
EFI_HII_CONFIG_ACCESS_PROTOCOL* FindAccess() {
  for (const EFI_HANDLE handle : uefi::HandlesWith<EFI_HII_CONFIG_ACCESS_PROTOCOL>()) {
    const Result<uefi::DevicePath> path = uefi::DevicePath::Of(handle);
    if (!path) continue;
    const std::vector<uefi::DevicePathNode> nodes = path->Nodes();
    if (nodes.empty() || nodes.front().kind != DevicePathKind::kHardwareVendor) continue;
    if (nodes.front().As<EFI_GUID>().ValueOr({}) != kRaidDeviceGuid) continue;
    return uefi::ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
  }
  return nullptr;
}

uint16_t PerIndex(uint16_t first, size_t index) {
  return static_cast<uint16_t>(first + index * raid_question::kStep);
}

}  // namespace

RaidDriver& RaidDriver::Get() {
  // Found once in a run of setup, which is when the engine's cache holds the variable.
  auto& found = frontend::Session<std::optional<RaidDriver>>();
  if (!found) found.emplace(RaidDriver());
  return *found;
}

RaidDriver::RaidDriver() : access_(FindAccess()) {
  const EFI_HII_HANDLE handle = engine::FindRaidHiiHandle(0);
  if (handle != engine::NoRaidHiiHandle()) handle_ = handle;
}

std::optional<uint8_t> RaidDriver::ConfigByte(size_t offset) const {
  if (!IsPresent()) return std::nullopt;
  const Result<MutableByteSpan> config = FindCachedVariable(kRaidConfigVariable);
  if (!config || config->size() < kRaidConfigSize) return std::nullopt;
  const uint8_t* byte = ByteAt(*config, offset);
  return byte ? std::optional(*byte) : std::nullopt;
}

bool RaidDriver::SetConfigByte(size_t offset, uint8_t value) const {
  if (!IsPresent()) return false;
  const Result<MutableByteSpan> config = FindCachedVariable(kRaidConfigVariable);
  uint8_t* byte = config && config->size() >= kRaidConfigSize ? ByteAt(*config, offset) : nullptr;
  if (!byte) return false;
  *byte = value;
  return true;
}

EFI_STATUS RaidDriver::Call(EFI_BROWSER_ACTION action, uint16_t question, EFI_IFR_TYPE type,
                            EFI_IFR_TYPE_VALUE value) const {
  if (!IsPresent()) return EFI_NOT_FOUND;
  // The driver may call the browser back while it answers.
  const engine::ScopedDriverCall calling;
  return StatusOf(uefi::CallBack(*access_, {action, question, type, &value}));
}

EFI_STATUS RaidDriver::Open(uint16_t question) const {
  return Call(EFI_BROWSER_ACTION_CHANGING, question, EFI_IFR_TYPE_REF, {});
}

EFI_STATUS RaidDriver::Set(uint16_t question, uint8_t value) const {
  EFI_IFR_TYPE_VALUE answer{};
  answer.u8 = value;
  TRY(Call(EFI_BROWSER_ACTION_CHANGING, question, EFI_IFR_TYPE_NUM_SIZE_8, answer));
  return Call(EFI_BROWSER_ACTION_CHANGED, question, EFI_IFR_TYPE_NUM_SIZE_8, answer);
}

std::u16string RaidDriver::Text(EFI_STRING_ID id) const { return engine::HiiText(handle_, id); }

std::optional<RaidPortSet> RaidDriver::PortsWithDisk() const {
  return ConfigByte(raid_offset::kPortsWithDisk);
}

std::optional<RaidPortSet> RaidDriver::PortsThatMayJoin() const {
  return ConfigByte(raid_offset::kMayJoin);
}

std::optional<uint8_t> RaidDriver::Volumes() const { return ConfigByte(raid_offset::kVolumes); }

std::optional<std::u16string> RaidDriver::DescribeDisk(uint16_t first_question, size_t port,
                                                       RaidPortType mode, bool any_type) {
  if (port >= kRaidPortCount || IsError(Open(PerIndex(first_question, port)))) return std::nullopt;
  const std::u16string type = Text(raid_string::kDiskType);
  // A type that the driver does not name leaves the port out of every list.
  types_[port] = RaidPortTypeFromText(type);
  if (!types_[port] || (!any_type && *types_[port] != mode)) return std::nullopt;
  return WideSPrint(u"%s %s\n%s, %s", Text(raid_string::kDiskPort), Text(raid_string::kDiskModel),
                    Text(raid_string::kDiskSize), type);
}

std::optional<std::u16string> RaidDriver::DiskText(size_t port, RaidPortType mode, bool any_type) {
  return DescribeDisk(raid_question::kFirstDiskDetails, port, mode, any_type);
}

std::optional<std::u16string> RaidDriver::MemberDiskText(size_t port, RaidPortType mode,
                                                         bool any_type) {
  return DescribeDisk(raid_question::kFirstMemberDetails, port, mode, any_type);
}

std::optional<RaidPortSet> RaidDriver::VolumeMembers(size_t volume) {
  if (volume >= kRaidVolumeSlots ||
      IsError(Open(PerIndex(raid_question::kFirstVolumeDetails, volume))))
    return std::nullopt;
  return ConfigByte(raid_offset::kVolumeMembers);
}

std::optional<std::u16string> RaidDriver::VolumeName(size_t volume) {
  if (volume >= kRaidVolumeSlots ||
      IsError(Open(PerIndex(raid_question::kFirstVolumeDetails, volume))))
    return std::nullopt;
  return Text(raid_string::kVolumeName);
}

std::optional<std::u16string> RaidDriver::VolumeText(size_t volume, bool with_status) {
  if (volume >= kRaidVolumeSlots ||
      IsError(Open(PerIndex(raid_question::kFirstVolumeDetails, volume))))
    return std::nullopt;
  const std::u16string name = Text(raid_string::kVolumeName);
  const std::u16string level = Text(raid_string::kVolumeLevel);
  const std::u16string size = Text(raid_string::kVolumeSize);
  if (!with_status) return WideSPrint(u"Volume: %s\nRAID Level: %s\nSize: %s", name, level, size);
  return WideSPrint(u"Volume: %s\nRAID Level: %s\nSize: %s\nStatus: %s", name, level, size,
                    Text(raid_string::kVolumeStatus));
}

EFI_STATUS RaidDriver::CreateVolume(RaidLevel level, RaidPortSet members) {
  if (!IsPresent() || !FindCachedVariable(kRaidConfigVariable)) return EFI_NOT_FOUND;
  TRY(Open(raid_question::kOpenCreate));
  if (const std::optional<uint8_t> code = RaidLevelCode(level)) {
    if (!SetConfigByte(raid_offset::kLevel, *code)) return EFI_NOT_FOUND;
    TRY(Set(raid_question::kLevel, *code));
  }
  for (size_t port = 0; port < kRaidPortCount; ++port) {
    if (!(members >> port & kPortBit)) continue;
    if (!SetConfigByte(raid_offset::kFirstSelection + port, raid_value::kSelected))
      return EFI_NOT_FOUND;
    TRY(Set(PerIndex(raid_question::kFirstSelectDisk, port), raid_value::kSelected));
  }
  if (level == RaidLevel::kRaid0) {
    if (!SetConfigByte(raid_offset::kStriped, raid_value::kStriped)) return EFI_NOT_FOUND;
    TRY(Set(raid_question::kStriped, raid_value::kStriped));
  }
  return Open(raid_question::kCreate);
}

}  // namespace vorn::utilities
