// Which disks a new RAID volume takes, worked out once so that the warning lists exactly the disks
// that creation then selects.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/protocols/raid_config.h"

namespace vorn::utilities {

// What the RAID driver calls a port's disk; anything else leaves its type unknown.
std::optional<RaidPortType> RaidPortTypeFromText(std::u16string_view text);

enum class RaidLevel : uint8_t { kRaid0 = 0, kRaid1 = 1, kRaid5 = 2, kRaid10 = 3 };

// The disks that a volume of this level takes; RAID 0 takes all that may join.
std::optional<size_t> RaidDisksNeeded(RaidLevel level);

// The driver's code for the level question; RAID 0 is set through a question of its own.
std::optional<uint8_t> RaidLevelCode(RaidLevel level);

using RaidPortTypes = std::array<std::optional<RaidPortType>, kRaidPortCount>;

// Bit k stands for port k.
using RaidPortSet = uint8_t;

// The ports that may join (from the driver's bitmap) and whose type is known and is `mode`, in
// port order; at most `limit` of them.
RaidPortSet RaidCandidates(RaidPortSet may_join, const RaidPortTypes& types, RaidPortType mode,
                           std::optional<size_t> limit = std::nullopt);

size_t CountPorts(RaidPortSet ports);

// The disks of a level, or none when there are too few of them.
std::optional<RaidPortSet> RaidMembers(RaidLevel level, RaidPortSet may_join,
                                       const RaidPortTypes& types, RaidPortType mode);

// The function pages offer these levels, the first of each page first.
enum class RaidFunction : uint8_t { kEasyBackup = 0, kSuperSpeed = 1 };

struct RaidLevelOffer {
  RaidLevel level;
  bool enabled;
};

std::array<RaidLevelOffer, 2> RaidLevelsOf(RaidFunction function, size_t usable_disks);

// On entering a level page: a choice that is not one of its enabled levels becomes its first.
RaidLevel SettleRaidLevel(RaidLevel choice, const std::array<RaidLevelOffer, 2>& offers);

// The lowest volume slot that the creation filled, or none when it filled none.
std::optional<size_t> CreatedRaidVolume(uint8_t volumes_before, uint8_t volumes_after);

}  // namespace vorn::utilities
