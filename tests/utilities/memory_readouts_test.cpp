/*
 * Checks the text shown for memory timings, terminations and rail voltages. FakeMemoryController
 * answers the register accesses of both controller kinds, and the status in FakeHwmStatus decides
 * which kind the code believes it has. Readout first asks IsBoardMonitorItem about the item and
 * then fetches its text, the order a page uses. Voltages take another path, through a protocol
 * installed for the rail. The kind has to be set with UseKind before a memory item is read.
 */
#include "utilities/memory_readouts.h"

#include <gmock/gmock.h>

#include "board/common/register_device.h"
#include "platform/base/text.h"
#include "tests/utilities/board_fakes.h"
#include "utilities/pci_window.h"

namespace vorn::utilities {
namespace {

using test::FakeHwmStatus;

// Both kinds of memory controller: two DRAM controllers behind one PCI function, selected by a
// register of another, with an indirect space; and unified controllers on the management network.
class FakeMemoryController : public board::RegisterDevice {
 public:
  // Registers of 0:0x18.2, by controller.
  std::array<std::map<uint16_t, uint32_t>, 2> dct;
  // Each controller has its own indirect space, reached by writing an index and then reading the
  // data register.
  std::array<std::map<uint32_t, uint32_t>, 2> dct_indirect;
  std::map<uint32_t, uint32_t> smn;
  // Bit 0 picks the controller. The other bits start as 0xF0 so that a write which loses them can
  // be noticed.
  uint32_t select = 0xF0;
  // When false, the done bit never appears and a waiting reader has to give up by itself.
  bool answers_indirect = true;

 private:
  // Configuration space is mapped at 0xF8000000 with 0x8000 bytes per device and 0x1000 per
  // function. Device 0x18, function 1, offset 0x10C is therefore at 0xF80C110C.
  static constexpr uint64_t kSelect = 0xF8000000 + 0x18 * 0x8000 + 0x1000 + 0x10C;
  static constexpr uint64_t kDram = 0xF8000000 + 0x18 * 0x8000 + 0x2000;
  static constexpr uint64_t kSmnIndex = 0xF80000B8;
  static constexpr uint64_t kSmnData = 0xF80000BC;
  static constexpr uint16_t kIndirectIndex = 0x98;
  static constexpr uint16_t kIndirectData = 0x9C;

  std::optional<uint64_t> Read(const board::RegisterAccess& access) override {
    if (access.address == kSelect) return select;
    // The data register returns whatever the last index write chose. Looking up a missing key in
    // the map creates it as 0, so unset registers read 0.
    if (access.address == kSmnData) return smn[smn_index_];
    if (access.address >= kDram && access.address < kDram + 0x1000) {
      const auto offset = static_cast<uint16_t>(access.address - kDram);
      // Reading the index back gives bit 31 as the sign that the access is complete.
      if (offset == kIndirectIndex) return indirect_index_ | (answers_indirect ? 1u << 31 : 0);
      if (offset == kIndirectData) return dct_indirect[select & 1][indirect_index_];
      // The same address serves both controllers, so a read without the right selection returns
      // the other channel's value.
      return dct[select & 1][offset];
    }
    return std::nullopt;
  }

  bool Write(const board::RegisterAccess& access, uint64_t value) override {
    const auto word = static_cast<uint32_t>(value);
    if (access.address == kSelect) {
      select = word;
    } else if (access.address == kSmnIndex) {
      smn_index_ = word;
    } else if (access.address == kDram + kIndirectIndex) {
      indirect_index_ = word;
    } else {
      // Only the selector and the two index registers take writes; the timing registers themselves
      // are refused.
      return false;
    }
    return true;
  }

  uint32_t smn_index_ = 0;
  uint32_t indirect_index_ = 0;
};

class MemoryReadouts : public test::FirmwareTest {
 protected:
  // A constructor cannot use the ASSERT macros, which return from the function, so a failed attach
  // is only recorded.
  MemoryReadouts() {
    firmware.Install(FakeHwmStatus::Current().chip);
    EXPECT_OK(memory.Attach());
  }

  // Kind 1 is the pair of DRAM controllers, and 2 and 3 are the unified ones. Without this call
  // there is no kind.
  static void UseKind(uint8_t kind) { FakeHwmStatus::Current().status = 0x80 | kind; }

  // Lays the item out, as a page does, then reads its text.
  static std::string Readout(uint16_t item, ReadoutType type) {
    ReadoutKind kind{};
    // The result is ignored because some tests ask for items that are not on the list and still
    // want their text.
    static_cast<void>(IsBoardMonitorItem(item, &kind));
    // The old text must be gone afterwards, even when the readout is empty.
    std::u16string text = u"old";
    GetBoardMonitorItemText(item, type, text);
    return Narrow(text);
  }

  FakeMemoryController memory;
};

TEST_F(MemoryReadouts, DctChannelsWithoutMemoryShowNothing) {
  UseKind(1);
  memory.dct[1][0x48] = 1;  // Only the second controller has a module.
  // One register holds several timings: the low byte, 16, is item 0x800 and the next byte, 18, is
  // item 0x802.
  memory.dct[1][0x200] = 16 | 18 << 8;
  memory.dct[1][0x2A0] = 0x3FF | 0x123 << 16;  // Channel B reads the upper copy.
  // The first controller has a timing but no module, so channel A must stay empty and not show 22.
  memory.dct[0][0x200] = 22;

  EXPECT_EQ(Readout(0x800, ReadoutType::kChannelA), "");
  EXPECT_EQ(Readout(0x800, ReadoutType::kChannelB), "   16");
  EXPECT_EQ(Readout(0x802, ReadoutType::kChannelB), "   18");
  EXPECT_EQ(Readout(0x80C, ReadoutType::kChannelB), "  291");
  EXPECT_EQ(Readout(0x82E, ReadoutType::kChannelB), "    1");  // Its bit is clear.
  memory.dct[1][0x94] = 1u << 20;
  EXPECT_EQ(Readout(0x82E, ReadoutType::kChannelB), "    2");
  EXPECT_EQ(Readout(0x999, ReadoutType::kChannelB), "");
  EXPECT_EQ(memory.select, 0xF1);  // Choosing a controller keeps the register's other bits.
}

TEST_F(MemoryReadouts, TerminationsReadThroughTheIndirectSpaceShowOhms) {
  UseKind(1);
  memory.dct[0][0x40] = 1;
  // Each row has the item, its index in the indirect space, the raw field and the text. The field
  // is a code and not a number of ohms: 5 shows as 160. The code 0x41 keeps only its low six bits,
  // which is 1, and shows 120.
  const std::tuple<uint16_t, uint32_t, uint32_t, std::string> cases[] =
      {
          {0x836, 0x1B04D, 5, "  160"},   {0x836, 0x1B04D, 2, "    0"},
          {0x834, 0x10041, 49, " 53.3"},  {0x830, 0x3041, 63, "   20"},
          {0x830, 0x3041, 0x41, "  120"},  // Only six bits are the field.
          {0x831, 0x209041, 2, "    0"},
      };
  for (const auto& [item, index, field, text] : cases) {
    memory.dct_indirect[0][index] = field;
    EXPECT_EQ(Readout(item, ReadoutType::kChannelA), text) << item << " " << field;
  }

  // A controller that never finishes the access gives up the page, not the machine.
  memory.answers_indirect = false;
  EXPECT_EQ(Readout(0x836, ReadoutType::kChannelA), "    0");
}

TEST_F(MemoryReadouts, UnifiedControllersSwapChannelsBetweenTheTwoKinds) {
  // The second controller's registers are 0x100000 above the first's. Presence is at 0x50200 and
  // the timing at 0x50204.
  memory.smn[0x50200] = 1;
  memory.smn[0x150200] = 1;
  memory.smn[0x50204] = 16;
  memory.smn[0x150204] = 22;
  UseKind(3);
  EXPECT_EQ(Readout(0x800, ReadoutType::kChannelA), "   16");
  EXPECT_EQ(Readout(0x800, ReadoutType::kChannelB), "   22");
  UseKind(2);
  // With kind 2 channel A is the second controller, so the same registers give the opposite
  // answers.
  EXPECT_EQ(Readout(0x800, ReadoutType::kChannelA), "   22");
  EXPECT_EQ(Readout(0x800, ReadoutType::kChannelB), "   16");
  // An unknown item shows 0 here, while the DRAM controllers leave it empty.
  EXPECT_EQ(Readout(0x999, ReadoutType::kChannelB), "    0");

  memory.smn[0x50200] = 0x80;  // Only bits above the presence field.
  // Under kind 2 channel B is the first controller, which now counts as having no memory although
  // its register is not 0.
  EXPECT_EQ(Readout(0x800, ReadoutType::kChannelB), "");
}

TEST_F(MemoryReadouts, VoltagesComeFromEachRailsOwnDriver) {
  // No driver is installed for the rail yet, and the readout shows zero volts instead of failing.
  EXPECT_EQ(Readout(1880, ReadoutType::kVoltage), "0.000V");
  VoltageReadingProtocol rail{};
  rail.ReadMillivolts = [](uint64_t* millivolts) {
    *millivolts = Global<uint64_t>();
    return EFI_SUCCESS;
  };
  auto installed = uefi::Installation::Make(kHwmItemTable[0].protocol, &rail);
  ASSERT_OK(installed);
  // The millivolts need three digits after the point: 1005 must read 1.005V and not 1.5V.
  for (const auto& [millivolts, text] :
       {std::pair{1050, "1.050V"}, {1235, "1.235V"}, {1005, "1.005V"}, {0, "0.000V"}}) {
    Global<uint64_t>() = millivolts;
    EXPECT_EQ(Readout(1880, ReadoutType::kVoltage), text);
  }
  // A memory item has no rail, so asking for its voltage gives zero even with a driver installed.
  EXPECT_EQ(Readout(0x800, ReadoutType::kVoltage), "0.000V");
}

TEST_F(MemoryReadouts, QuestionsAreTaggedByTheirKindOfReadout) {
  // The 7 is a marker: a rejected item must leave the caller's value alone.
  ReadoutKind kind = ReadoutKind{7};
  EXPECT_FALSE(IsBoardMonitorItem(0x800, &kind));  // No controller kind yet.
  EXPECT_EQ(kind, ReadoutKind{7});
  EXPECT_TRUE(IsBoardMonitorItem(1979, &kind));
  EXPECT_EQ(kind, ReadoutKind::kVoltage);
  UseKind(1);
  EXPECT_TRUE(IsBoardMonitorItem(0x836, &kind));
  EXPECT_EQ(kind, ReadoutKind::kMemory);
  EXPECT_FALSE(IsBoardMonitorItem(0x87B, &kind));  // Only the unified controllers have it.
  UseKind(2);
  EXPECT_TRUE(IsBoardMonitorItem(0x87B, &kind));
  // The kind pointer may be null, as shown here for an item that is rejected.
  EXPECT_FALSE(IsBoardMonitorItem(0x836, nullptr));

  std::u16string text = u"old";
  // The value 9 is not a named type and gives an empty text like the two empty ones.
  for (const auto type : {ReadoutType::kEmpty2, ReadoutType::kEmpty3, ReadoutType{9}}) {
    GetBoardMonitorItemText(0x800, type, text);
    EXPECT_EQ(text, u"");
  }
  GetBoardMonitorItemText(0x800, ReadoutType::kZero, text);
  EXPECT_EQ(text, u"  0");
}

}  // namespace
}  // namespace vorn::utilities
