/*
 * Checks how display cards are found behind PCI bridges, how their link and vendor are read, and
 * which slot a misplaced card is told to move to. FakeSlots stands for the hardware with a sparse
 * configuration space, and the fixture fills it with the board's bridges. A test adds cards, marks
 * the pins of the occupied slots in seated, and then runs DetectGpuSlots or scans one bridge. Card
 * and pin are separate inputs, so a detectable card needs both. The GpuSlotRules tests call the
 * placement rules without any hardware.
 */
#include "utilities/gpu_slots.h"

#include <map>
#include <set>
#include <tuple>

#include <gmock/gmock.h>

namespace vorn::utilities {
namespace {

constexpr uint16_t kNvidia = 0x10DE;
constexpr uint16_t kAmd = 0x1002;
// As in the PCI Express link status register, the speed is in bits 0 to 3 and the width starts at
// bit 4, which gives 0x82.
constexpr uint16_t kLinkAtGen2TimesEight = 0x2 | 8 << 4;
constexpr uint8_t kExpressAt = 0x40;
constexpr PciFunction kFirstPort{0, 3, 1};
constexpr PciFunction kSecondPort{0, 3, 2};

// A configuration space of dwords, with no device where nothing was put.
class FakeSlots : public GpuSlotHardware {
 public:
  // A value is found again only at the exact offset it was put at, so registers must be stored as
  // the whole dwords the code reads.
  void Put(PciFunction at, uint16_t offset, uint32_t value) { space_[Key(at, offset)] = value; }

  void AddBridge(PciFunction at, uint8_t secondary, uint8_t subordinate,
                 std::optional<uint16_t> link_status = kLinkAtGen2TimesEight) {
    Put(at, 0x00, 0x1234'8086);
    // Buses 4 to 6 give 0x00060400. The primary bus in the low byte stays 0.
    Put(at, 0x18, uint32_t{subordinate} << 16 | uint32_t{secondary} << 8);
    // Without a link status the bridge has no capability list at all, so its link cannot be known.
    if (!link_status) return;
    Put(at, 0x04, 1U << 20);  // Status: a capability list.
    Put(at, 0x34, 0x60);
    Put(at, 0x60, kExpressAt << 8 | 0x05);  // Another capability first.
    // The list starts at 0x60 and its second byte leads here, so the code has to follow the chain
    // to find ID 0x10. A next pointer of 0 ends it.
    Put(at, kExpressAt, 0x10);
    Put(at, kExpressAt + 0x0C, 0x3);  // Up to generation 3.
    // Link control and link status share this dword, with the status in the upper half.
    Put(at, kExpressAt + 0x10, uint32_t{*link_status} << 16);
  }

  void AddCard(PciFunction at, uint16_t vendor) {
    Put(at, 0x00, 0x1000'0000U | vendor);
    // The top byte is the class code, and 3 means a display controller.
    Put(at, 0x08, 0x0300'00A1);
  }

  uint32_t ReadConfig(PciFunction at, uint16_t offset) override {
    const auto found = space_.find(Key(at, offset));
    if (found != space_.end()) return found->second;
    // An absent device reads all ones at offset 0, as on a real bus. Other registers that were
    // never put read 0.
    return offset == 0 ? UINT32_MAX : 0;
  }

  bool PresenceSignal(const GpuSlotRecord& slot, PresenceMethod) override {
    // The signal is active low: it is false when a card is seated.
    return !seated.contains(slot.pin);
  }

  bool SlotHasDisplayController(PciFunction bridge) override {
    const uint32_t buses = ReadConfig(bridge, 0x18);
    const unsigned secondary = buses >> 8 & 0xFF;
    const unsigned subordinate = buses >> 16 & 0xFF;
    for (const auto& [key, value] : space_) {
      const auto [bus, device, function, offset] = key;
      // Both ends of the bus range count. A bridge whose secondary bus is above its subordinate
      // one therefore matches nothing.
      if (offset == 0x08 && value >> 24 == 3 && bus >= secondary && bus <= subordinate) return true;
    }
    return false;
  }

  bool FindChipsetRootPort(PciFunction* port) override {
    // Without a port the caller's variable is left unwritten, so only the return value tells.
    if (chipset_port) *port = *chipset_port;
    return chipset_port.has_value();
  }

  std::set<uint8_t> seated;  // Pins whose slot holds a card.
  std::optional<PciFunction> chipset_port = PciFunction{0, 8, 1};

 private:
  using KeyType = std::tuple<unsigned, unsigned, unsigned, unsigned>;
  static KeyType Key(PciFunction at, uint16_t offset) {
    return {at.bus, at.device, at.function, offset};
  }
  std::map<KeyType, uint32_t> space_;
};

class GpuSlots : public testing::Test {
 protected:
  // The board as the standard table wires it: both CPU ports and the chipset's slot on bus 6.
  GpuSlots() {
    slots.AddBridge(kFirstPort, 1, 1);
    slots.AddBridge(kSecondPort, 2, 2);
    // The chipset's path takes three bridges: the root port covers buses 4 to 6, the next one
    // leads to bus 6, and the last one to bus 7, where the slot's card sits.
    slots.AddBridge({0, 8, 1}, 4, 6);
    slots.AddBridge({4, 0, 2}, 6, 6);
    slots.AddBridge({6, 0, 0}, 7, 7);
  }

  FakeSlots slots;
};

TEST_F(GpuSlots, OneCardInTheSecondSlotIsToldToMoveToTheFirst) {
  slots.AddCard({2, 0, 0}, kNvidia);
  slots.seated = {0x77};
  const GpuSlotStatus status = DetectGpuSlots(slots, 2);

  EXPECT_EQ(status.display_slots, 1);
  EXPECT_THAT(status.has_display, testing::ElementsAre(false, true, false));
  const GpuSlot& card = status.slots[1];
  EXPECT_EQ(card.state, GpuSlotState::kNotRecommended);
  EXPECT_EQ(card.recommended_slot, 0);
  EXPECT_EQ(card.vendor, GpuVendor::kNvidia);
  EXPECT_EQ(card.link_width, 8);
  EXPECT_EQ(card.link_speed, 2);
  EXPECT_EQ(card.Flags(), 1 | 3 << 1 | 2 << 9);
  // The parts add up to 1 + 8 + 128 = 137, with the width of 8 starting at bit 4.
  EXPECT_EQ(card.Link(), 1 | 2 << 2 | 8 << 4);
  // The bridges of the empty slots report a trained link too. None of it may show in a slot
  // without a card.
  EXPECT_EQ(status.slots[0], GpuSlot{});
  EXPECT_EQ(status.slots[2], GpuSlot{});
}

TEST_F(GpuSlots, CardsInTheExpectedSlotsAreRecommended) {
  slots.AddCard({1, 0, 0}, kAmd);
  // A vendor that is neither AMD nor NVIDIA is reported as kOther, but its raw ID is kept.
  slots.AddCard({7, 0, 0}, 0x8086);
  slots.seated = {0x56, 0x84};
  // On a processor without the second port, two cards belong in the first and the chipset's slot.
  const GpuSlotStatus status = DetectGpuSlots(slots, 1);
  EXPECT_EQ(status.display_slots, 2);
  EXPECT_EQ(status.slots[0].state, GpuSlotState::kRecommended);
  EXPECT_EQ(status.slots[0].vendor, GpuVendor::kAmd);
  EXPECT_EQ(status.slots[2].state, GpuSlotState::kRecommended);
  EXPECT_EQ(status.slots[2].vendor, GpuVendor::kOther);
  EXPECT_EQ(status.slots[2].vendor_id, 0x8086);

  // With it, they belong in the first two.
  const GpuSlotStatus standard = DetectGpuSlots(slots, 2);
  EXPECT_EQ(standard.slots[2].state, GpuSlotState::kNotRecommended);
  // Slot 0 already holds a card that belongs there, so the free expected slot is the second.
  EXPECT_EQ(standard.slots[2].recommended_slot, 1);
}

TEST_F(GpuSlots, NoCardGivesThreeEmptySlots) {
  for (uint8_t generation : {1, 2, 3}) {
    const GpuSlotStatus status = DetectGpuSlots(slots, generation);
    EXPECT_EQ(status.slot_count, kGpuSlotCount);
    EXPECT_EQ(status.display_slots, 0);
    for (const GpuSlot& slot : status.slots) EXPECT_EQ(slot, GpuSlot{});
  }
}

TEST_F(GpuSlots, WithoutTheChipsetsRootPortNothingIsDetected) {
  slots.AddCard({1, 0, 0}, kAmd);
  slots.seated = {0x56};
  // The card sits in a processor slot and its pin is set, yet a missing chipset port ends the
  // detection for all slots.
  slots.chipset_port.reset();
  const GpuSlotStatus status = DetectGpuSlots(slots, 2);
  EXPECT_EQ(status.display_slots, 0);
  EXPECT_FALSE(status.slots[0].card_found);
}

TEST_F(GpuSlots, ABridgeWithoutBusesOrCardHasNoDisplay) {
  // Bus 255 counts as not configured. The card put there would be found if the scan took that
  // number at face value.
  slots.AddBridge({0, 5, 0}, 255, 255);
  // This bus range is reversed and so empty; kFirstPort in the loop has a valid bus with no card
  // on it.
  slots.AddBridge({0, 5, 1}, 9, 8);
  slots.AddCard({255, 0, 0}, kNvidia);
  for (PciFunction port : {PciFunction{0, 5, 0}, PciFunction{0, 5, 1}, kFirstPort}) {
    const GpuSlot slot = ScanBridgeForDisplay(slots, port);
    EXPECT_FALSE(slot.card_found);
    EXPECT_EQ(slot.state, GpuSlotState::kNoDisplay);
  }
}

TEST_F(GpuSlots, TheLinkIsUnknownWithoutAnExpressCapability) {
  slots.AddBridge({0, 5, 0}, 9, 9, std::nullopt);
  slots.AddCard({9, 0, 0}, kNvidia);
  const GpuSlot slot = ScanBridgeForDisplay(slots, {0, 5, 0});
  EXPECT_TRUE(slot.card_found);
  EXPECT_EQ(slot.link_width, 0);
  EXPECT_EQ(slot.max_link_speed, 0);

  // A capability list that points back at itself ends as well.
  slots.Put({0, 5, 0}, 0x04, 1U << 20);
  slots.Put({0, 5, 0}, 0x34, 0x70);
  // The entry has ID 0x01 and its next pointer is 0x70, its own offset. A walk without a limit
  // would never return.
  slots.Put({0, 5, 0}, 0x70, 0x7001);
  EXPECT_EQ(ScanBridgeForDisplay(slots, {0, 5, 0}).link_width, 0);
}

TEST(GpuSlotRules, ExpectedSlotsByCardCount) {
  struct Case {
    size_t cards;
    uint8_t generation;
    std::optional<uint8_t> expected;
  };
  // Bit n stands for slot n, so 0b101 means the first and the chipset's slot. The generation
  // matters only for two cards: 2 and 5 use the first two slots, while 1, 3 and 4 skip the second.
  // No cards, or more than there are slots, give no answer.
  for (const Case& c : {Case{0, 2, std::nullopt}, Case{1, 2, 0b001}, Case{2, 2, 0b011},
                        Case{2, 1, 0b101}, Case{2, 3, 0b101}, Case{2, 4, 0b101}, Case{2, 5, 0b011},
                        Case{3, 1, 0b111}, Case{4, 2, std::nullopt}}) {
    EXPECT_EQ(ExpectedGpuSlots(c.cards, c.generation), c.expected) << c.cards << c.generation;
  }
}

TEST(GpuSlotRules, EachMisplacedCardGetsItsOwnFreeSlot) {
  std::array<GpuSlot, kGpuSlotCount> slots{};
  // Slot 1 is in the expected set 0b011 and stays. Slot 2 is not, and slot 0 is the expected slot
  // still free.
  slots[1] = slots[2] = GpuSlot{.card_found = true, .state = GpuSlotState::kRecommended};
  RecommendGpuSlots(slots, 0b011);
  EXPECT_EQ(slots[1].state, GpuSlotState::kRecommended);
  EXPECT_EQ(slots[2].state, GpuSlotState::kNotRecommended);
  EXPECT_EQ(slots[2].recommended_slot, 0);

  slots[0] = GpuSlot{.card_found = true};
  // The state is reset so that the second call has to change it. Slot 0, the only expected one, is
  // now taken, and the two other cards are marked even with no free slot to offer.
  slots[1].state = GpuSlotState::kRecommended;
  RecommendGpuSlots(slots, 0b001);
  EXPECT_EQ(slots[1].state, GpuSlotState::kNotRecommended);
  EXPECT_EQ(slots[2].state, GpuSlotState::kNotRecommended);
}

TEST(GpuSlotRules, VendorCodes) {
  EXPECT_EQ(GpuVendorOf(0x1002), GpuVendor::kAmd);
  EXPECT_EQ(GpuVendorOf(0x10DE), GpuVendor::kNvidia);
  EXPECT_EQ(GpuVendorOf(0x8086), GpuVendor::kOther);
}

}  // namespace
}  // namespace vorn::utilities
