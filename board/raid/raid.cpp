// The board's RAID driver. It answers the questions of its forms through its configuration
// access, keeps its configuration bytes both in its variable and in setup's cached copy, fills its
// strings with the disk or volume that was asked about, and keeps the volumes in a variable.
#include "board/raid/raid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string>

#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/protocols/raid_config.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/method.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {

ByteSpan RaidPackageList();

namespace {

using enum RaidPortType;

struct Disk {
  RaidPortType type;
  std::u16string_view model;
  uint32_t gigabytes;
};

// Two SATA disks on the first ports, and a PCIe disk.
constexpr std::array<std::optional<Disk>, kRaidPortCount> kDisks{
    Disk{kSata, u"Kestrel SSD 500GB", 500},
    Disk{kSata, u"Kestrel SSD 500GB", 500},
    Disk{kPcie, u"Falcon NVMe 1TB", 1000},
    std::nullopt,
    std::nullopt,
    std::nullopt};

enum class VolumeLevel : uint8_t { kNone = 0, kRaid0, kRaid1, kRaid5, kRaid10 };

struct [[gnu::packed]] VolumeRecord {
  VolumeLevel level;
  uint8_t members;  // Bit k: the disk on port k.
};
using VolumeTable = std::array<VolumeRecord, kRaidVolumeSlots>;

struct LevelRule {
  VolumeLevel level;
  size_t fewest;
  size_t most;
  std::u16string_view name;
  // The usable share of the members' space, as so many disks of the smallest.
  uint32_t (*data_disks)(uint32_t members);
};

constexpr std::array<LevelRule, 4> kLevels{{
    {VolumeLevel::kRaid0, 2, kRaidPortCount, u"RAID0(Stripe)", [](uint32_t n) { return n; }},
    {VolumeLevel::kRaid1, 2, 2, u"RAID1(Mirror)", [](uint32_t) { return 1U; }},
    {VolumeLevel::kRaid5, 3, kRaidPortCount, u"RAID5(Parity)", [](uint32_t n) { return n - 1; }},
    {VolumeLevel::kRaid10, 4, 4, u"RAID10(RAID0+1)", [](uint32_t n) { return n / 2; }},
}};

const LevelRule* RuleOf(VolumeLevel level) {
  const auto found = std::ranges::find(kLevels, level, &LevelRule::level);
  return found == kLevels.end() ? nullptr : &*found;
}

std::u16string Gigabytes(uint32_t gigabytes) { return Widen(std::to_string(gigabytes) + "GB"); }

std::u16string PortName(size_t port) { return Widen("Port " + std::to_string(port) + ":"); }

std::u16string TypeName(RaidPortType type) { return type == kSata ? u"SATA" : u"PCIe"; }

// Which question of a range of one per port or volume, if it is one.
std::optional<size_t> IndexIn(EFI_QUESTION_ID question, uint16_t first, size_t count) {
  if (question < first || (question - first) % raid_question::kStep) return std::nullopt;
  const size_t index = (question - first) / raid_question::kStep;
  return index < count ? std::optional(index) : std::nullopt;
}

// A volume being put together: the create form's answers so far.
struct Request {
  std::optional<uint8_t> level_code;
  bool striped = false;
  uint8_t selected = 0;
};

class RaidDriver : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  EFI_STATUS Start() {
    ExtractConfig = uefi::Method<&RaidDriver::Extract>;
    RouteConfig = uefi::Method<&RaidDriver::Route>;
    Callback = uefi::Method<&RaidDriver::Answer>;
    volumes_ = uefi::GetVariableAs<VolumeTable>(kRaidVolumesVariable).ValueOr(VolumeTable{});
    ForgetBrokenVolumes();
    path_installation_ =
        TRY(uefi::Installation::Make(EFI_DEVICE_PATH_PROTOCOL::kGuid, path_.get()));
    const EFI_HANDLE handle = path_installation_.handle();
    installation_ = TRY(uefi::Install<EFI_HII_CONFIG_ACCESS_PROTOCOL>(*this, handle));
    strings_ = TRY(uefi::PackageList::Register(RaidPackageList(), handle));
    Publish();
    return EFI_SUCCESS;
  }

 private:
  // A stored volume that names a port without a disk, or a disk twice, is from another machine.
  void ForgetBrokenVolumes() {
    uint8_t taken = 0;
    for (VolumeRecord& volume : volumes_) {
      const LevelRule* rule = RuleOf(volume.level);
      const bool sound = rule && !(volume.members & taken) &&
                         (volume.members & ~PortsWithDisk()) == 0 &&
                         std::popcount(volume.members) >= static_cast<int>(rule->fewest);
      if (!sound) volume = {};
      taken |= volume.members;
    }
  }

  static uint8_t PortsWithDisk() {
    uint8_t ports = 0;
    for (size_t port = 0; port < kRaidPortCount; ++port) {
      if (kDisks[port]) ports |= static_cast<uint8_t>(1U << port);
    }
    return ports;
  }

  uint8_t Members() const {
    uint8_t members = 0;
    for (const VolumeRecord& volume : volumes_) members |= volume.members;
    return members;
  }

  uint8_t VolumeBits() const {
    uint8_t bits = 0;
    for (size_t v = 0; v < kRaidVolumeSlots; ++v) {
      if (volumes_[v].level != VolumeLevel::kNone) bits |= static_cast<uint8_t>(1U << v);
    }
    return bits;
  }

  // Setup's copy, while its screens run.
  static std::optional<MutableByteSpan> CachedConfig() {
    auto* services = uefi::Locate<SetupServicesProtocol>();
    if (!services) return std::nullopt;
    const Result<MutableByteSpan> config = CachedVariable(*services, kRaidConfigVariable);
    if (!config || config->size() < kRaidConfigSize) return std::nullopt;
    return *config;
  }

  // The bytes that describe the disks and volumes, in the variable and in setup's copy.
  void Publish() {
    config_[raid_offset::kPortsWithDisk] = PortsWithDisk();
    config_[raid_offset::kMayJoin] = PortsWithDisk() & ~Members();
    config_[raid_offset::kVolumes] = VolumeBits();
    // The cached copy below is what the pages read; storage catches up at the next change.
    IgnoreError(uefi::SetVariable(kRaidConfigVariable, uefi::kPersistentBootTime, config_));
    if (const std::optional<MutableByteSpan> cached = CachedConfig()) {
      for (size_t offset : {raid_offset::kPortsWithDisk, raid_offset::kMayJoin,
                            raid_offset::kVolumes, raid_offset::kVolumeMembers}) {
        (*cached)[offset] = config_[offset];
      }
    }
  }

  EFI_STATUS SetString(EFI_STRING_ID id, const std::u16string& text) const {
    auto* strings = TRY(uefi::Require<EFI_HII_STRING_PROTOCOL>());
    for (const std::string& language : TRY(uefi::LanguagesOf(strings_.handle()))) {
      TRY(strings->SetString(strings, strings_.handle(), id, language.c_str(), text.c_str(),
                             nullptr));
    }
    return EFI_SUCCESS;
  }

  // A port without a disk has no type, so no page lists it.
  EFI_STATUS DescribeDisk(size_t port) const {
    const std::optional<Disk>& disk = kDisks[port];
    TRY(SetString(raid_string::kDiskPort, PortName(port)));
    TRY(SetString(raid_string::kDiskModel, disk ? std::u16string(disk->model) : u""));
    TRY(SetString(raid_string::kDiskSize, disk ? Gigabytes(disk->gigabytes) : u""));
    return SetString(raid_string::kDiskType, disk ? TypeName(disk->type) : u"");
  }

  EFI_STATUS DescribeVolume(size_t slot) {
    const VolumeRecord& volume = volumes_[slot];
    config_[raid_offset::kVolumeMembers] = volume.members;
    Publish();
    const LevelRule* rule = RuleOf(volume.level);
    if (!rule) return EFI_NOT_FOUND;
    uint32_t smallest = UINT32_MAX;
    for (size_t port = 0; port < kRaidPortCount; ++port) {
      if (volume.members >> port & 1U) smallest = std::min(smallest, kDisks[port]->gigabytes);
    }
    const auto members = static_cast<uint32_t>(std::popcount(volume.members));
    TRY(SetString(raid_string::kVolumeName, Widen("Volume" + std::to_string(slot))));
    TRY(SetString(raid_string::kVolumeLevel, std::u16string(rule->name)));
    TRY(SetString(raid_string::kVolumeSize, Gigabytes(rule->data_disks(members) * smallest)));
    return SetString(raid_string::kVolumeStatus, u"Normal");
  }

  std::optional<VolumeLevel> RequestedLevel() const {
    if (request_.striped) return VolumeLevel::kRaid0;
    switch (request_.level_code.value_or(0)) {
      case raid_value::kMirror: return VolumeLevel::kRaid1;
      case raid_value::kParity: return VolumeLevel::kRaid5;
      case raid_value::kStripedMirror: return VolumeLevel::kRaid10;
      default: return std::nullopt;
    }
  }

  // Only free disks of one type make a volume, as many as its level takes.
  EFI_STATUS Create() {
    const std::optional<VolumeLevel> level = RequestedLevel();
    const LevelRule* rule = level ? RuleOf(*level) : nullptr;
    const uint8_t members = request_.selected;
    const auto count = static_cast<size_t>(std::popcount(members));
    if (!rule || count < rule->fewest || count > rule->most) return EFI_INVALID_PARAMETER;
    if (members & ~(PortsWithDisk() & ~Members())) return EFI_ACCESS_DENIED;
    const RaidPortType type = kDisks[std::countr_zero(members)]->type;
    for (size_t port = 0; port < kRaidPortCount; ++port) {
      if ((members >> port & 1U) && kDisks[port]->type != type) return EFI_INVALID_PARAMETER;
    }
    const auto free = std::ranges::find(volumes_, VolumeLevel::kNone, &VolumeRecord::level);
    if (free == volumes_.end()) return EFI_OUT_OF_RESOURCES;
    VolumeTable changed = volumes_;
    changed[free - volumes_.begin()] = {*level, members};
    TRY(uefi::SetVariable(kRaidVolumesVariable, uefi::kPersistentBootTime, AsBytes(changed)));
    volumes_ = changed;
    request_ = {};
    Publish();
    return EFI_SUCCESS;
  }

  EFI_STATUS Answer(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, EFI_IFR_TYPE,
                    EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
    if (!value || !request) return EFI_INVALID_PARAMETER;
    if (action != EFI_BROWSER_ACTION_CHANGING && action != EFI_BROWSER_ACTION_CHANGED)
      return EFI_UNSUPPORTED;
    const bool changing = action == EFI_BROWSER_ACTION_CHANGING;
    switch (question) {
      case raid_question::kOpenCreate:
        if (changing) request_ = {};
        return EFI_SUCCESS;
      case raid_question::kLevel: request_.level_code = value->u8; return EFI_SUCCESS;
      case raid_question::kStriped:
        request_.striped = value->u8 == raid_value::kStriped;
        return EFI_SUCCESS;
      case raid_question::kCreate: return changing ? Create() : EFI_SUCCESS;
      default: break;
    }
    if (const auto port = IndexIn(question, raid_question::kFirstSelectDisk, kRaidPortCount)) {
      const auto bit = static_cast<uint8_t>(1U << *port);
      request_.selected =
          value->u8 == raid_value::kSelected ? request_.selected | bit : request_.selected & ~bit;
      return EFI_SUCCESS;
    }
    for (uint16_t first : {raid_question::kFirstDiskDetails, raid_question::kFirstMemberDetails}) {
      if (const auto port = IndexIn(question, first, kRaidPortCount))
        return changing ? DescribeDisk(*port) : EFI_SUCCESS;
    }
    if (const auto slot = IndexIn(question, raid_question::kFirstVolumeDetails, kRaidVolumeSlots))
      return changing ? DescribeVolume(*slot) : EFI_SUCCESS;
    return EFI_UNSUPPORTED;
  }

  // The forms' values live in the variable and setup's copy; the browser reads neither from here.
  EFI_STATUS Extract(const char16_t*, const char16_t** progress, char16_t**) {
    if (progress) *progress = nullptr;
    return EFI_NOT_FOUND;
  }

  EFI_STATUS Route(const char16_t* configuration, const char16_t** progress) {
    if (progress) *progress = configuration;
    return EFI_NOT_FOUND;
  }

  Bytes config_ = Bytes(kRaidConfigSize, 0);
  VolumeTable volumes_{};
  Request request_;
  const uefi::DevicePath path_ =
      uefi::DevicePath().With(DevicePathKind::kHardwareVendor, AsBytes(kRaidDeviceGuid));
  uefi::Installation path_installation_;
  uefi::Installation installation_;
  uefi::PackageList strings_;
};

// RAID mode, once enabled, stays on; until then the disks are plain AHCI disks.
bool RaidModeEnabled() {
  const uint8_t flag = uefi::GetVariableAs<uint8_t>(kWizardRaidFlagVariable).ValueOr(0);
  if (flag == kRaidEnabledFlag) {
    // The mode is asked again at the next start while the flag stays.
    IgnoreError(
        uefi::SetVariable(kRaidModeVariable, uefi::kPersistentBootTime, AsBytes(uint8_t{1})));
  }
  return uefi::GetVariableAs<uint8_t>(kRaidModeVariable).ValueOr(0) != 0;
}

}  // namespace

EFI_STATUS StartRaid(EFI_HANDLE) {
  if (!RaidModeEnabled()) return EFI_SUCCESS;
  return Global<RaidDriver>().Start();
}

}  // namespace vorn::board
