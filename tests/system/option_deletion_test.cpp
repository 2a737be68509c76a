// Deleting boot and driver options in setup: gone from the lists at once, from storage only when
// setup saves, and back when the changes are discarded.
#include "post/boot/option_deletion.h"

#include <gmock/gmock.h>

#include "engine/flow/exit_actions.h"
#include "engine/variables/saving.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/byte_writer.h"
#include "platform/protocols/order_variables.h"
#include "post/boot/boot_entries.h"
#include "post/boot/load_option.h"
#include "post/boot/option_lists.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr uint32_t kActive = 0x01;

class OptionDeletion : public FirmwareTest {
 protected:
  // The variables go into storage before the options are enumerated, and the cache is rebuilt
  // last. A cache filled while the board started would know neither the three options nor their
  // order. Option 3 gets no attributes and so is the inactive one.
  void SetUp() override {
    StartBoard();
    for (const uint16_t number : {1, 2, 3}) PutOption(number, number == 3 ? 0 : kActive);
    firmware.variables().Put(kBootOrderVariable, AsBytes(std::to_array<uint16_t>({1, 2, 3})));
    ASSERT_OK(post::EnumerateLoadOptions());
    engine::FreeVariableCache();
    ASSERT_OK(engine::InitVariableCache());
  }

  // Writes a load option in the layout that UEFI gives it: the attributes, the length of the path
  // in bytes, the description and then the path. The descriptions are all the same; the file tells
  // them apart, as in \loader2.efi for number 2.
  void PutOption(uint16_t number, uint32_t attributes) {
    const uefi::DevicePath path = SataDevicePath(0).WithFile(WideSPrint(u"\\loader%d.efi", number));
    ByteWriter value;
    value.Write(attributes).Write(static_cast<uint16_t>(path.bytes().size()));
    value.WriteUcs2String(u"Loader").Write(path.bytes());
    firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
  }

  static std::vector<uint16_t> Listed() {
    std::vector<uint16_t> numbers;
    for (const post::BootOption& option : post::BootOptions().options) {
      // Options that the enumeration may have added under higher numbers are left out, so the
      // tests compare their own three.
      if (option.number <= 3) numbers.push_back(option.number);
    }
    return numbers;
  }

  // The order as setup holds it now, which differs from the stored one until the changes are
  // saved.
  static std::vector<uint16_t> CachedOrder() {
    return ParseOptionOrder(engine::GetCachedVariable(VariableIndex::kBootOrder));
  }

  // Each deletion tells that it is done in a box, which Enter closes.
  EFI_STATUS DeleteAnswered(uint16_t number) {
    // The key is queued first, because the call does not come back until its box is closed.
    firmware.keyboard().Press(kEnterKey);
    return post::DeleteBootOption(number);
  }

  // A missing variable reads as 0xDEAD, which no count in these tests comes near.
  static uint16_t Cached(VariableIndex index) {
    return engine::GetVariableValueAs<uint16_t>(index).ValueOr(0xDEAD);
  }

  bool Stored(uint16_t number) {
    return firmware.variables().Find({post::BootVariableName(number)}) != nullptr;
  }
};

TEST_F(OptionDeletion, LeavesTheListsAtOnceAndStorageWhenSetupSaves) {
  // The board may list options of its own, so the sizes are checked against this total and not
  // against 3.
  const size_t options = post::BootOptions().options.size();
  const uint16_t marker = post::BootOptions().disabled_marker;
  ASSERT_THAT(Listed(), ElementsAre(1, 2, 3));
  ASSERT_EQ(CachedOrder().back(), marker) << "the inactive option stands as a marker";

  ASSERT_OK(DeleteAnswered(2));
  EXPECT_THAT(Listed(), ElementsAre(1, 3));
  EXPECT_EQ(CachedOrder().size(), options - 1);
  EXPECT_EQ(std::ranges::count(CachedOrder(), 2), 0);
  EXPECT_EQ(Cached(VariableIndex::kBootManager), options - 1);
  EXPECT_EQ(Cached(VariableIndex::kBootNowCount), post::CountBootEntries());
  // The lists have changed, but the option's variable stays until the save below.
  EXPECT_TRUE(Stored(2));

  // An inactive option has only a marker in the cached order: one of them goes.
  ASSERT_OK(DeleteAnswered(3));
  EXPECT_THAT(Listed(), ElementsAre(1));
  EXPECT_EQ(CachedOrder().size(), options - 2);
  // Option 3 was the one inactive option, so no marker may be left once it has gone.
  EXPECT_EQ(std::ranges::count(CachedOrder(), marker), 0);

  ASSERT_OK(engine::SaveSetupVariables());
  EXPECT_TRUE(Stored(1));
  EXPECT_FALSE(Stored(2));
  EXPECT_FALSE(Stored(3));
  // Read from storage and not from the cache, to see what the save wrote.
  const std::vector<uint16_t> order =
      ParseOptionOrder(firmware.variables().Get(kBootOrderVariable));
  EXPECT_EQ(std::ranges::count(order, 2) + std::ranges::count(order, 3), 0);
}

TEST_F(OptionDeletion, DiscardingTheChangesBringsTheOptionsBack) {
  const size_t options = post::BootOptions().options.size();
  ASSERT_OK(DeleteAnswered(1));
  ASSERT_OK(DeleteAnswered(3));
  ASSERT_THAT(Listed(), ElementsAre(2));

  // Has to restore the option lists as well as the cached variables; the counts below would differ
  // if one of them stayed behind.
  ASSERT_TRUE(engine::LoadPreviousValues(nullptr));
  EXPECT_THAT(Listed(), ElementsAre(1, 2, 3));
  EXPECT_EQ(CachedOrder().size(), options);
  EXPECT_EQ(Cached(VariableIndex::kBootManager), options);

  // A save after the discard shows that the deletions themselves were forgotten: one still pending
  // would remove its variable here.
  ASSERT_OK(engine::SaveSetupVariables());
  EXPECT_TRUE(Stored(1) && Stored(2) && Stored(3));
}

TEST_F(OptionDeletion, AnUnknownNumberChangesNothing) {
  const std::vector<uint16_t> order = CachedOrder();
  // The deletion succeeds and shows its box even for a number that no option has.
  ASSERT_OK(DeleteAnswered(0x77));
  EXPECT_THAT(Listed(), ElementsAre(1, 2, 3));
  EXPECT_THAT(CachedOrder(), ElementsAreArray(order));
}

}  // namespace
}  // namespace vorn::test
