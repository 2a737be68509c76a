// The text console's boot menu, as the console shows it.
#include "post/boot/text_boot_menu.h"

#include <gmock/gmock.h>

#include "driver/configuration.h"
#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "post/boot/boot_entries.h"
#include "post/text/text_screen.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::post {
namespace {

using test::kEnterKey;
using test::kEscapeKey;
using test::ScanKey;

constexpr size_t kFirstRow = 10;
constexpr size_t kMarkerColumn = 50;

class TextBootMenuTest : public test::EngineTest {
 protected:
  TextBootMenuTest() {
    driver::BindPostPorts();
    EXPECT_OK(AllocateScreenBuffers());
    engine::Flow().StartPostFlow();
  }

  // Entries "Entry 0", "Entry 1", ...; those in `hidden` have no name.
  static void MakeEntries(size_t count, std::initializer_list<size_t> hidden = {}) {
    BootNow().entries.clear();
    for (uint32_t index = 0; index < count; ++index) {
      const bool is_hidden = std::ranges::find(hidden, index) != hidden.end();
      BootNow().entries.push_back(
          {is_hidden ? std::nullopt : std::optional(WideSPrint(u"Entry %d", index)), index});
    }
    BootNow().selected = 0xBEEF;
  }

  std::optional<uint16_t> Choose(std::vector<KeyRecord> keys) {
    for (const KeyRecord& key : keys) firmware.keyboard().Press(key);
    ShowTextBootMenu();
    EXPECT_EQ(firmware.keyboard().unread(), 0U);
    return BootNow().selected;
  }

  std::u16string Row(size_t row) { return firmware.console().Row(row); }
  char16_t Cell(size_t column, size_t row) { return Row(row).at(column); }

  std::vector<KeyRecord> Downs(size_t times) {
    std::vector<KeyRecord> keys(times, ScanKey(SCAN_DOWN));
    keys.push_back(kEnterKey);
    return keys;
  }
};

// Eight rows at a time; the ninth Down scrolls by one and shows that there is more above.
TEST_F(TextBootMenuTest, TwelveEntriesShowEightAndTheWindowScrollsByOne) {
  MakeEntries(12);
  EXPECT_EQ(Choose({kEnterKey}), 0);
  EXPECT_NE(Row(8).find(u"BBS MENU"), std::u16string::npos);
  EXPECT_NE(Row(kFirstRow + 7).find(u"Entry 7"), std::u16string::npos);
  EXPECT_EQ(Cell(kMarkerColumn, kFirstRow + 7), u'\u25BC');
  EXPECT_EQ(Cell(kMarkerColumn, kFirstRow), u' ');
  EXPECT_EQ(Cell(17, 9), u'\u251C');
  EXPECT_EQ(Cell(51, 9), u'\u2524');

  EXPECT_EQ(Choose(Downs(8)), 8);
  EXPECT_NE(Row(kFirstRow).find(u"Entry 1"), std::u16string::npos) << Narrow(Row(kFirstRow));
  EXPECT_NE(Row(kFirstRow + 7).find(u"Entry 8"), std::u16string::npos);
  EXPECT_EQ(Cell(kMarkerColumn, kFirstRow), u'\u25B2');

  // Down stops at the last, Up at the first.
  EXPECT_EQ(Choose(Downs(20)), 11);
  EXPECT_EQ(Cell(kMarkerColumn, kFirstRow + 7), u' ');
  EXPECT_EQ(Choose({ScanKey(SCAN_DOWN), ScanKey(SCAN_UP), ScanKey(SCAN_UP), kEnterKey}), 0);
}

// Esc chooses nothing, so that the machine boots in its own order, and tells the platform that the
// boot is near; a choice leaves that to the boot.
TEST_F(TextBootMenuTest, EscChoosesNoEntryAndHiddenEntriesAreNotListed) {
  static size_t before_boot_runs = 0;
  engine::UseHookTable({{engine::BeforeBootHook, {[] { ++before_boot_runs; }}}});
  MakeEntries(4, {1});
  EXPECT_EQ(Choose({kEscapeKey}), std::nullopt);
  EXPECT_EQ(before_boot_runs, 1U);
  EXPECT_EQ(Choose(Downs(1)), 2);
  EXPECT_EQ(before_boot_runs, 1U);
  EXPECT_FALSE(firmware.console().Shows(u"Entry 1"));
}

// The entries' own names are left as they are.
TEST_F(TextBootMenuTest, ALongNameIsCutToTwentyFiveCharactersAndThreeDots) {
  EXPECT_EQ(ShortenBootName(u"A name of exactly 28 letters"), u"A name of exactly 28 letters");
  BootNow().entries = {{u"A boot option of thirty chars", 0}};
  EXPECT_EQ(Choose({kEnterKey}), 0);
  EXPECT_TRUE(firmware.console().Shows(u"A boot option of thirty c..."));
  EXPECT_EQ(BootNow().entries[0].name, u"A boot option of thirty chars");
}

}  // namespace
}  // namespace vorn::post
