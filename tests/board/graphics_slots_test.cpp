// The board's graphics slots as the slot page detects them.
#include "board/graphics_slots/graphics_slots.h"

#include <gmock/gmock.h>

#include "tests/firmware/firmware_test.h"
#include "utilities/gpu_slots.h"
#include "utilities/processor_id.h"

namespace vorn::board {

EFI_STATUS StartProcessor(EFI_HANDLE image);
EFI_STATUS StartGraphicsSlots(EFI_HANDLE image);

namespace {

using namespace utilities;

// Each test describes the board by one PCI vendor id per slot, with 0 for an empty slot.
class GraphicsSlotsModel : public test::FirmwareTest {
 protected:
  // The cards are stored before the drivers start, and the slots are read last, so the order of
  // these lines matters. The result is a reference to the status that BoardGpuSlots keeps, not a
  // copy.
  const GpuSlotStatus& Detect(const GraphicsCards& cards) {
    firmware.variables().Put(kGraphicsCardsVariable, AsBytes(cards));
    EXPECT_OK(StartProcessor(nullptr));
    EXPECT_OK(StartGraphicsSlots(nullptr));
    return BoardGpuSlots();
  }
};

TEST_F(GraphicsSlotsModel, ACardInTheSecondSlotIsFoundWithItsLinkAndMisplaced) {
  // 0x10DE is NVIDIA's PCI vendor id. A single card belongs in slot 0, so in slot 1 it is found
  // and given its link width, but marked as not recommended.
  const GpuSlotStatus& status = Detect({0, 0x10DE, 0});
  EXPECT_EQ(GetCpuGeneration(), 2);
  EXPECT_EQ(status.display_slots, 1);
  const GpuSlot& card = status.slots[1];
  EXPECT_EQ(card.vendor, GpuVendor::kNvidia);
  EXPECT_EQ(card.state, GpuSlotState::kNotRecommended);
  EXPECT_EQ(card.recommended_slot, 0);
  EXPECT_EQ(card.link_width, 8);
  EXPECT_FALSE(status.slots[0].card_found);
  EXPECT_FALSE(status.slots[2].card_found);
}

TEST_F(GraphicsSlotsModel, CardsInTheFirstAndChipsetSlotsAreSeenThroughTheirPins) {
  // 0x1002 is AMD's vendor id. With cards in slots 0 and 2 the first stays where it is at 16
  // lanes, and the second is sent to slot 1 because its own slot gives it 4.
  const GpuSlotStatus& status = Detect({0x1002, 0, 0x10DE});
  EXPECT_EQ(status.display_slots, 2);
  EXPECT_EQ(status.slots[0].vendor, GpuVendor::kAmd);
  EXPECT_EQ(status.slots[0].link_width, 16);
  EXPECT_EQ(status.slots[0].state, GpuSlotState::kRecommended);
  // Two cards belong in the two processor slots on this processor.
  EXPECT_EQ(status.slots[2].state, GpuSlotState::kNotRecommended);
  EXPECT_EQ(status.slots[2].recommended_slot, 1);
  EXPECT_EQ(status.slots[2].link_width, 4);
}

TEST_F(GraphicsSlotsModel, WithoutCardsEverySlotIsEmpty) {
  const GpuSlotStatus& status = Detect({});
  EXPECT_EQ(status.display_slots, 0);
  // Comparing with a default GpuSlot covers all the compared fields at once, so a stale vendor,
  // width or state would show.
  for (const GpuSlot& slot : status.slots) EXPECT_EQ(slot, GpuSlot{});
}

}  // namespace
}  // namespace vorn::board
