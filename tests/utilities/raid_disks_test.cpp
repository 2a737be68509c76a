/*
 * Checks the rules that choose disks and levels for a new RAID volume. Port sets are bit masks in
 * which bit n is port n. RaidCandidates filters the ports by permission and type, and RaidMembers
 * takes from them the disks a level uses. RaidLevelsOf builds the choices of a page, and
 * SettleRaidLevel fits an earlier choice to them. The functions tested here work on their
 * arguments alone, so the tests need no fixture.
 */
#include "utilities/raid_disks.h"

#include <gmock/gmock.h>

namespace vorn::utilities {
namespace {

using enum RaidPortType;
using enum RaidLevel;

// Two SATA disks, a PCIe disk, and a port whose type the driver did not name.
constexpr RaidPortTypes kMixed = {kSata, std::nullopt, kSata, kPcie, std::nullopt, kSata};
constexpr RaidPortSet kAllPorts = 0b111111;

TEST(RaidDisks, PortTypesAreExactWords) {
  EXPECT_EQ(RaidPortTypeFromText(u"SATA"), kSata);
  EXPECT_EQ(RaidPortTypeFromText(u"PCIe"), kPcie);
  // Case and trailing spaces count, so a near match is an unknown type and the port is left out of
  // both modes.
  for (std::u16string_view other : {u"", u"sata", u"PCIE", u"SATA ", u"NVMe"})
    EXPECT_EQ(RaidPortTypeFromText(other), std::nullopt);
}

TEST(RaidDisks, CandidatesMayJoinAndHaveTheModesKnownType) {
  // Port 5 is SATA but may not join; ports 1 and 4 have no known type, so neither mode has them.
  constexpr RaidPortSet kMayJoin = 0b011111;
  EXPECT_EQ(RaidCandidates(kMayJoin, kMixed, kSata), 0b000101);
  EXPECT_EQ(RaidCandidates(kMayJoin, kMixed, kPcie), 0b001000);
  // The last argument limits the count, and the lowest ports win: of ports 0, 2 and 5, a limit of
  // 2 keeps 0 and 2.
  EXPECT_EQ(RaidCandidates(kAllPorts, kMixed, kSata, 2), 0b000101);
  EXPECT_EQ(RaidCandidates(kAllPorts, kMixed, kSata, 1), 0b000001);
  EXPECT_EQ(RaidCandidates(0, kMixed, kSata), 0);
}

TEST(RaidDisks, MembersAreTheFirstDisksOfTheLevelOrNone) {
  // The three ports not listed have no type, so allowing all six ports adds no disks.
  constexpr RaidPortTypes kTwoSataOnePcie = {kSata, kSata, kPcie};
  struct Case {
    RaidLevel level;
    RaidPortType mode;
    std::optional<RaidPortSet> members;
  };
  // Two SATA disks are enough for RAID 0 and 1 but not for RAID 5 or 10, and one PCIe disk is
  // enough for neither level tried. Too few disks give no set at all, never a partial one.
  for (const Case& c : {Case{kRaid1, kSata, 0b011}, Case{kRaid0, kSata, 0b011},
                        Case{kRaid5, kSata, std::nullopt}, Case{kRaid10, kSata, std::nullopt},
                        Case{kRaid0, kPcie, std::nullopt}, Case{kRaid1, kPcie, std::nullopt}}) {
    EXPECT_EQ(RaidMembers(c.level, kAllPorts, kTwoSataOnePcie, c.mode), c.members)
        << static_cast<int>(c.level);
  }
  // RAID 0 takes every SATA disk, RAID 1 only the first two.
  EXPECT_EQ(RaidMembers(kRaid0, kAllPorts, kMixed, kSata), 0b100101);
  EXPECT_EQ(RaidMembers(kRaid1, kAllPorts, kMixed, kSata), 0b000101);
}

TEST(RaidDisks, LevelPagesGreyWhatTooFewDisksCannotBuild) {
  using testing::ElementsAre;
  using testing::FieldsAre;
  // Each pair is a level and whether it can be chosen. A level that needs more disks stays in the
  // list but is disabled: RAID 5 opens at three disks, RAID 10 at four.
  EXPECT_THAT(RaidLevelsOf(RaidFunction::kEasyBackup, 2),
              ElementsAre(FieldsAre(kRaid1, true), FieldsAre(kRaid10, false)));
  EXPECT_THAT(RaidLevelsOf(RaidFunction::kSuperSpeed, 2),
              ElementsAre(FieldsAre(kRaid0, true), FieldsAre(kRaid5, false)));
  EXPECT_THAT(RaidLevelsOf(RaidFunction::kSuperSpeed, 3),
              ElementsAre(FieldsAre(kRaid0, true), FieldsAre(kRaid5, true)));
  EXPECT_THAT(RaidLevelsOf(RaidFunction::kEasyBackup, 4),
              ElementsAre(FieldsAre(kRaid1, true), FieldsAre(kRaid10, true)));
}

TEST(RaidDisks, ALevelPageTakesItsFirstLevelForAChoiceItDoesNotOffer) {
  const auto easy_backup = RaidLevelsOf(RaidFunction::kEasyBackup, 2);
  EXPECT_EQ(SettleRaidLevel(kRaid0, easy_backup), kRaid1);   // Nothing chosen yet.
  EXPECT_EQ(SettleRaidLevel(kRaid5, easy_backup), kRaid1);   // The other page's choice.
  EXPECT_EQ(SettleRaidLevel(kRaid10, easy_backup), kRaid1);  // Offered, but greyed.
  // The same choice that was refused with two disks is kept with four, so the disk count must be
  // current when the level is settled.
  EXPECT_EQ(SettleRaidLevel(kRaid10, RaidLevelsOf(RaidFunction::kEasyBackup, 4)), kRaid10);
  EXPECT_EQ(SettleRaidLevel(kRaid1, RaidLevelsOf(RaidFunction::kSuperSpeed, 3)), kRaid0);
  EXPECT_EQ(SettleRaidLevel(kRaid5, RaidLevelsOf(RaidFunction::kSuperSpeed, 3)), kRaid5);
}

// The arguments are the volume masks before and after creation. From 0b0101 to 0b0111 only bit 1
// differs, so the new volume is 1; equal masks give none.
TEST(RaidDisks, TheNewVolumeIsTheLowestSlotThatChanged) {
  EXPECT_EQ(CreatedRaidVolume(0b0000, 0b0001), 0);
  EXPECT_EQ(CreatedRaidVolume(0b0101, 0b0111), 1);
  EXPECT_EQ(CreatedRaidVolume(0b0011, 0b0011), std::nullopt);
  // Only four slots hold volumes.
  EXPECT_EQ(CreatedRaidVolume(0b0000, 0b10000), std::nullopt);
}

TEST(RaidDisks, LevelCodesOfTheDriversQuestion) {
  // RAID 0 has no code, so a caller has to handle the empty result before answering the question.
  EXPECT_EQ(RaidLevelCode(kRaid0), std::nullopt);
  EXPECT_EQ(RaidLevelCode(kRaid1), 2);
  EXPECT_EQ(RaidLevelCode(kRaid5), 4);
  EXPECT_EQ(RaidLevelCode(kRaid10), 8);
}

}  // namespace
}  // namespace vorn::utilities
