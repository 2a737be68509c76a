#include "utilities/raid_disks.h"

#include <bit>

namespace vorn::utilities {
namespace {

// A volume of one disk is no RAID; RAID 0 needs two as well.
constexpr size_t kFewestForAnyVolume = 2;

}  // namespace

std::optional<RaidPortType> RaidPortTypeFromText(std::u16string_view text) {
  if (text == u"SATA") return RaidPortType::kSata;
  if (text == u"PCIe") return RaidPortType::kPcie;
  return std::nullopt;
}

std::optional<size_t> RaidDisksNeeded(RaidLevel level) {
  switch (level) {
    case RaidLevel::kRaid0: return std::nullopt;
    case RaidLevel::kRaid1: return 2;
    case RaidLevel::kRaid5: return 3;
    case RaidLevel::kRaid10: return 4;
  }
  return std::nullopt;
}

std::optional<uint8_t> RaidLevelCode(RaidLevel level) {
  switch (level) {
    case RaidLevel::kRaid0: return std::nullopt;
    case RaidLevel::kRaid1: return raid_value::kMirror;
    case RaidLevel::kRaid5: return raid_value::kParity;
    case RaidLevel::kRaid10: return raid_value::kStripedMirror;
  }
  return std::nullopt;
}

RaidPortSet RaidCandidates(RaidPortSet may_join, const RaidPortTypes& types, RaidPortType mode,
                           std::optional<size_t> limit) {
  RaidPortSet chosen = 0;
  size_t count = 0;
  for (size_t port = 0; port < kRaidPortCount; ++port) {
    if (limit && count == *limit) break;
    const auto bit = static_cast<RaidPortSet>(1U << port);
    if (!(may_join & bit) || types[port] != mode) continue;
    chosen |= bit;
    ++count;
  }
  return chosen;
}

size_t CountPorts(RaidPortSet ports) { return static_cast<size_t>(std::popcount(ports)); }

std::optional<RaidPortSet> RaidMembers(RaidLevel level, RaidPortSet may_join,
                                       const RaidPortTypes& types, RaidPortType mode) {
  const std::optional<size_t> needed = RaidDisksNeeded(level);
  const RaidPortSet members = RaidCandidates(may_join, types, mode, needed);
  if (CountPorts(members) < needed.value_or(kFewestForAnyVolume)) return std::nullopt;
  return members;
}

std::array<RaidLevelOffer, 2> RaidLevelsOf(RaidFunction function, size_t usable_disks) {
  const auto offer = [&](RaidLevel level) {
    return RaidLevelOffer{level,
                          usable_disks >= RaidDisksNeeded(level).value_or(kFewestForAnyVolume)};
  };
  if (function == RaidFunction::kSuperSpeed)
    return {offer(RaidLevel::kRaid0), offer(RaidLevel::kRaid5)};
  return {offer(RaidLevel::kRaid1), offer(RaidLevel::kRaid10)};
}

RaidLevel SettleRaidLevel(RaidLevel choice, const std::array<RaidLevelOffer, 2>& offers) {
  for (const RaidLevelOffer& offer : offers) {
    if (offer.enabled && offer.level == choice) return choice;
  }
  return offers.front().level;
}

std::optional<size_t> CreatedRaidVolume(uint8_t volumes_before, uint8_t volumes_after) {
  const unsigned changed = (volumes_before ^ volumes_after) & ((1U << kRaidVolumeSlots) - 1);
  if (!changed) return std::nullopt;
  return static_cast<size_t>(std::countr_zero(changed));
}

}  // namespace vorn::utilities
