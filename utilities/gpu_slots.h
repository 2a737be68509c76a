// Which graphics cards sit in the board's three x16 slots, at which link width, and whether each is
// in the slot recommended for the number of cards.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "utilities/pci_window.h"

namespace vorn::utilities {

inline constexpr size_t kGpuSlotCount = 3;

// How a slot's presence signal is read.
enum class PresenceMethod : uint8_t { kGpioPin = 0, kMemoryBit = 1, kPortBit = 2 };

// What becomes of a card that the scan finds behind the slot's root port.
enum class SlotKind : uint8_t { kFirstDisplaySlot = 0, kOwnPresence = 1 };

struct GpuSlotRecord {
  static constexpr uint8_t kNoPort = UINT8_MAX;

  PciFunction root_port;
  bool bus_from_bridge;  // The root port's bus is found through the chipset's bridges.
  uint8_t pin;
  SlotKind kind;
  uint8_t multiplexing;
  PresenceMethod method;

  bool HasRootPort() const { return root_port.bus != kNoPort; }
};

using GpuSlotTable = std::array<GpuSlotRecord, kGpuSlotCount>;

// The board's wiring for a processor generation.
const GpuSlotTable& GpuSlotTableFor(uint8_t cpu_generation);

enum class GpuSlotState : uint8_t {
  kNoCard = 0,
  kRecommended = 1,
  kNotRecommended = 2,
  kNarrowSlot = 3,
  kNoDisplay = 5,
};

enum class GpuVendor : uint8_t { kAmd = 0, kNvidia = 1, kOther = 3 };
GpuVendor GpuVendorOf(uint16_t vendor_id);

// One slot as the page shows it; Flags() and Link() give the stored words.
struct GpuSlot {
  bool card_found = false;
  uint8_t max_link_speed = 0;
  GpuSlotState state = GpuSlotState::kNoCard;
  uint8_t recommended_slot = 0;
  GpuVendor vendor = GpuVendor::kAmd;
  uint8_t link_speed = 0;
  uint8_t link_width = 0;
  uint16_t vendor_id = 0;

  uint16_t Flags() const;
  uint16_t Link() const;
  bool operator==(const GpuSlot&) const = default;
};

struct GpuSlotStatus {
  uint8_t slot_count = kGpuSlotCount;
  uint8_t display_slots = 0;  // Found by presence.
  std::array<bool, kGpuSlotCount> has_display{};
  std::array<GpuSlot, kGpuSlotCount> slots{};
};

// What detection reads from the machine.
class GpuSlotHardware {
 public:
  virtual ~GpuSlotHardware() = default;
  virtual uint32_t ReadConfig(PciFunction function, uint16_t offset) = 0;
  // 0 means that a card is seated.
  virtual bool PresenceSignal(const GpuSlotRecord& slot, PresenceMethod method) = 0;
  // Some display controller lies on a bus behind the bridge.
  virtual bool SlotHasDisplayController(PciFunction bridge) = 0;
  // The chipset's root port that the bridge-chain slots hang off, if there is one.
  virtual bool FindChipsetRootPort(PciFunction* port) = 0;
};

// The electrical width of each slot (4 or more takes a graphics card).
inline constexpr std::array<uint8_t, kGpuSlotCount> kGpuSlotWidths = {16, 16, 16};

GpuSlot ScanBridgeForDisplay(GpuSlotHardware& hardware, PciFunction root_port);

// Bit i: slot i should hold a card. None for a count that has no rule.
std::optional<uint8_t> ExpectedGpuSlots(size_t cards, uint8_t cpu_generation);

void RecommendGpuSlots(std::array<GpuSlot, kGpuSlotCount>& slots, uint8_t expected);

GpuSlotStatus DetectGpuSlots(GpuSlotHardware& hardware, uint8_t cpu_generation);

// The board's own slots: detected on the first call, the same afterwards.
const GpuSlotStatus& BoardGpuSlots();

}  // namespace vorn::utilities
