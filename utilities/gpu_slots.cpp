#include "utilities/gpu_slots.h"

#include "platform/base/bytes.h"
#include "platform/base/global.h"
#include "platform/hardware/registers.h"
#include "utilities/processor_id.h"

namespace vorn::utilities {
namespace {

constexpr uint8_t kNone = GpuSlotRecord::kNoPort;

// The mux values put the pin into its GPIO function.
constexpr GpuSlotRecord kFirstSlot{
    {0, 3, 1}, false, 0x56, SlotKind::kFirstDisplaySlot, 1, PresenceMethod::kGpioPin};
constexpr GpuSlotRecord kSecondSlot{
    {0, 3, 2}, false, 0x77, SlotKind::kFirstDisplaySlot, 0, PresenceMethod::kPortBit};
constexpr GpuSlotRecord kNoSecondSlot{{kNone, kNone, kNone},       false, 0x77,
                                      SlotKind::kFirstDisplaySlot, 0,     PresenceMethod::kPortBit};
constexpr GpuSlotRecord kChipsetSlot{
    {0, 0, 0}, true, 0x84, SlotKind::kFirstDisplaySlot, 2, PresenceMethod::kGpioPin};

constexpr GpuSlotTable kFirstGenerationTable = {kFirstSlot, kNoSecondSlot, kChipsetSlot};
constexpr GpuSlotTable kStandardTable = {kFirstSlot, kSecondSlot, kChipsetSlot};
constexpr GpuSlotTable kLaterGenerationTable = {
    GpuSlotRecord{{0, 1, 1}, false, 0x56, SlotKind::kFirstDisplaySlot, 1, PresenceMethod::kGpioPin},
    kNoSecondSlot, kChipsetSlot};

// Configuration space.
constexpr uint16_t kVendorIdOffset = 0x00;
constexpr uint16_t kStatusOffset = 0x06;
constexpr uint16_t kClassCodeOffset = 0x0B;
constexpr uint16_t kSecondaryBusOffset = 0x19;
constexpr uint16_t kSubordinateBusOffset = 0x1A;
constexpr uint16_t kCapabilitiesPointerOffset = 0x34;
constexpr uint16_t kStatusHasCapabilities = 1U << 4;
constexpr uint8_t kDisplayClass = 3;
constexpr uint8_t kPciExpressCapability = 0x10;
constexpr uint16_t kLinkCapabilitiesOffset = 0x0C;
constexpr uint16_t kLinkStatusOffset = 0x12;
constexpr uint16_t kFirstCapabilityOffset = 0x40;
constexpr uint8_t kCapabilityAlignment = 0xFC;
// The capability area holds at most this many entries of four bytes, so a looping list ends.
constexpr size_t kMostCapabilities = (0x100 - kFirstCapabilityOffset) / 4;
constexpr uint8_t kDevicesPerBus = 32;
constexpr uint8_t kFunctionsPerDevice = 8;
constexpr uint16_t kAbsentVendor = 0xFFFF;

constexpr uint8_t kLinkSpeedMask = 0x3;
constexpr unsigned kLinkWidthShift = 4;
constexpr uint8_t kLinkWidthMask = 0x3F;
constexpr uint8_t kWidestNarrowSlot = 1;
constexpr uint8_t kNarrowestDisplaySlot = 4;

constexpr uint16_t kAmdVendor = 0x1002;
constexpr uint16_t kNvidiaVendor = 0x10DE;

uint32_t ReadUnaligned(GpuSlotHardware& hardware, PciFunction function, uint16_t offset,
                       unsigned bytes) {
  constexpr uint16_t kDwordMask = 3;
  const uint16_t aligned = offset & ~kDwordMask;
  uint64_t both = hardware.ReadConfig(function, aligned);
  if ((offset & kDwordMask) + bytes > sizeof(uint32_t))
    both |= uint64_t{hardware.ReadConfig(function, aligned + sizeof(uint32_t))} << 32;
  const uint64_t mask = (uint64_t{1} << (bytes * kBitsPerByte)) - 1;
  return static_cast<uint32_t>((both >> ((offset & kDwordMask) * kBitsPerByte)) & mask);
}

uint8_t ReadByte(GpuSlotHardware& hardware, PciFunction function, uint16_t offset) {
  return static_cast<uint8_t>(ReadUnaligned(hardware, function, offset, sizeof(uint8_t)));
}

uint16_t ReadWord(GpuSlotHardware& hardware, PciFunction function, uint16_t offset) {
  return static_cast<uint16_t>(ReadUnaligned(hardware, function, offset, sizeof(uint16_t)));
}

std::optional<uint16_t> FindPciExpressCapability(GpuSlotHardware& hardware, PciFunction port) {
  if (!(ReadWord(hardware, port, kStatusOffset) & kStatusHasCapabilities)) return std::nullopt;
  uint8_t at = ReadByte(hardware, port, kCapabilitiesPointerOffset) & kCapabilityAlignment;
  for (size_t seen = 0; at >= kFirstCapabilityOffset && seen < kMostCapabilities; ++seen) {
    if (ReadByte(hardware, port, at) == kPciExpressCapability) return at;
    at = ReadByte(hardware, port, at + 1) & kCapabilityAlignment;
  }
  return std::nullopt;
}

std::optional<PciFunction> FindDisplayFunction(GpuSlotHardware& hardware, unsigned first_bus,
                                               unsigned last_bus) {
  for (unsigned bus = first_bus; bus <= last_bus; ++bus) {
    for (uint8_t device = 0; device < kDevicesPerBus; ++device) {
      for (uint8_t function = 0; function < kFunctionsPerDevice; ++function) {
        const PciFunction at{static_cast<uint8_t>(bus), device, function};
        const uint16_t vendor = ReadWord(hardware, at, kVendorIdOffset);
        if (vendor == kAbsentVendor || vendor == 0) continue;
        if (ReadByte(hardware, at, kClassCodeOffset) == kDisplayClass) return at;
      }
    }
  }
  return std::nullopt;
}

GpuSlot NoDisplay() { return {.state = GpuSlotState::kNoDisplay}; }

// The bus that the chipset's slot sits on: two bridges down from the chipset's root port.
std::optional<uint8_t> ChipsetSlotBus(GpuSlotHardware& hardware) {
  constexpr uint8_t kSlotBridgeFunction = 2;
  PciFunction port{};
  if (!hardware.FindChipsetRootPort(&port)) return std::nullopt;
  const uint8_t bridge_bus = ReadByte(hardware, port, kSecondaryBusOffset);
  return ReadByte(hardware, {bridge_bus, 0, kSlotBridgeFunction}, kSecondaryBusOffset);
}

}  // namespace

const GpuSlotTable& GpuSlotTableFor(uint8_t cpu_generation) {
  switch (cpu_generation) {
    case 1: return kFirstGenerationTable;
    case 3:
    case 4: return kLaterGenerationTable;
    default: return kStandardTable;
  }
}

GpuVendor GpuVendorOf(uint16_t vendor_id) {
  if (vendor_id == kAmdVendor) return GpuVendor::kAmd;
  return vendor_id == kNvidiaVendor ? GpuVendor::kNvidia : GpuVendor::kOther;
}

uint16_t GpuSlot::Flags() const {
  constexpr unsigned kSpeedShift = 1;
  constexpr unsigned kStateShift = 9;
  constexpr unsigned kRecommendedShift = 12;
  constexpr unsigned kThreeBits = 0x7;
  return static_cast<uint16_t>(unsigned{card_found} |
                               (max_link_speed & kLinkSpeedMask) << kSpeedShift |
                               (static_cast<unsigned>(state) & kThreeBits) << kStateShift |
                               (recommended_slot & kThreeBits) << kRecommendedShift);
}

uint16_t GpuSlot::Link() const {
  constexpr unsigned kVendorMask = 0x3;
  constexpr unsigned kSpeedShift = 2;
  return static_cast<uint16_t>((static_cast<unsigned>(vendor) & kVendorMask) |
                               (link_speed & kLinkSpeedMask) << kSpeedShift |
                               (link_width & kLinkWidthMask) << kLinkWidthShift);
}

GpuSlot ScanBridgeForDisplay(GpuSlotHardware& hardware, PciFunction root_port) {
  const uint8_t secondary = ReadByte(hardware, root_port, kSecondaryBusOffset);
  const uint8_t subordinate = ReadByte(hardware, root_port, kSubordinateBusOffset);
  if (secondary == UINT8_MAX || secondary > subordinate) return NoDisplay();
  const std::optional<PciFunction> card = FindDisplayFunction(hardware, secondary, subordinate);
  if (!card) return NoDisplay();

  GpuSlot slot{.card_found = true, .state = GpuSlotState::kRecommended};
  slot.vendor_id = ReadWord(hardware, *card, kVendorIdOffset);
  slot.vendor = GpuVendorOf(slot.vendor_id);
  // Without the capability the link is unknown, and shows as width 0.
  if (const std::optional<uint16_t> express = FindPciExpressCapability(hardware, root_port)) {
    const uint32_t capabilities =
        ReadUnaligned(hardware, root_port, *express + kLinkCapabilitiesOffset, sizeof(uint32_t));
    const uint16_t status = ReadWord(hardware, root_port, *express + kLinkStatusOffset);
    slot.max_link_speed = capabilities & kLinkSpeedMask;
    slot.link_speed = status & kLinkSpeedMask;
    slot.link_width = (status >> kLinkWidthShift) & kLinkWidthMask;
  }
  return slot;
}

std::optional<uint8_t> ExpectedGpuSlots(size_t cards, uint8_t cpu_generation) {
  constexpr uint8_t kFirst = 0b001;
  constexpr uint8_t kFirstTwo = 0b011;
  constexpr uint8_t kFirstAndChipset = 0b101;
  constexpr uint8_t kAll = 0b111;
  switch (cards) {
    case 1: return kFirst;
    case 2: return GpuSlotTableFor(cpu_generation)[1].HasRootPort() ? kFirstTwo : kFirstAndChipset;
    case kGpuSlotCount: return kAll;
    default: return std::nullopt;
  }
}

void RecommendGpuSlots(std::array<GpuSlot, kGpuSlotCount>& slots, uint8_t expected) {
  std::array<bool, kGpuSlotCount> recommended{};
  const auto is_expected = [&](size_t i) { return (expected >> i & 1U) != 0; };
  for (size_t i = 0; i < kGpuSlotCount; ++i) {
    if (!slots[i].card_found || is_expected(i)) continue;
    slots[i].state = GpuSlotState::kNotRecommended;
    for (size_t target = 0; target < kGpuSlotCount; ++target) {
      if (slots[target].card_found || !is_expected(target) || recommended[target]) continue;
      recommended[target] = true;
      slots[i].recommended_slot = static_cast<uint8_t>(target);
      break;
    }
  }
}

GpuSlotStatus DetectGpuSlots(GpuSlotHardware& hardware, uint8_t cpu_generation) {
  GpuSlotStatus status;
  GpuSlotTable table = GpuSlotTableFor(cpu_generation);
  for (GpuSlotRecord& slot : table) {
    if (!slot.bus_from_bridge) continue;
    const std::optional<uint8_t> bus = ChipsetSlotBus(hardware);
    if (!bus) return status;
    slot.root_port.bus = *bus;
  }

  for (size_t i = 0; i < kGpuSlotCount; ++i) {
    const GpuSlotRecord& slot = table[i];
    if (!slot.HasRootPort()) continue;
    if (kGpuSlotWidths[i] <= kWidestNarrowSlot) status.slots[i].state = GpuSlotState::kNarrowSlot;
    const bool seated = !hardware.PresenceSignal(slot, slot.method);
    if (seated && kGpuSlotWidths[i] >= kNarrowestDisplaySlot &&
        hardware.SlotHasDisplayController(slot.root_port)) {
      status.has_display[i] = true;
      ++status.display_slots;
    }
  }

  std::array<bool, kGpuSlotCount> filled{};
  const auto is_narrow = [&](size_t i) {
    return status.slots[i].state == GpuSlotState::kNarrowSlot;
  };
  for (size_t i = 0; i < kGpuSlotCount; ++i) {
    const GpuSlotRecord& slot = table[i];
    if (!slot.HasRootPort() || is_narrow(i)) continue;
    const GpuSlot found = ScanBridgeForDisplay(hardware, slot.root_port);
    if (!found.card_found) continue;
    if (slot.kind == SlotKind::kOwnPresence) {
      const PresenceMethod method = slot.method == PresenceMethod::kGpioPin
                                        ? PresenceMethod::kGpioPin
                                        : PresenceMethod::kMemoryBit;
      if (!hardware.PresenceSignal(slot, method)) {
        status.slots[i] = found;
        filled[i] = true;
      }
      continue;
    }
    for (size_t target = 0; target < kGpuSlotCount; ++target) {
      if (!status.has_display[target] || filled[target] || is_narrow(target)) continue;
      status.slots[target] = found;
      filled[target] = true;
      break;
    }
  }

  if (const std::optional<uint8_t> expected =
          ExpectedGpuSlots(status.display_slots, cpu_generation))
    RecommendGpuSlots(status.slots, *expected);
  return status;
}

namespace {

// The board's slots as the machine has them.
class BoardSlotHardware : public GpuSlotHardware {
 public:
  uint32_t ReadConfig(PciFunction function, uint16_t offset) override {
    return ReadPciWord(function, offset);
  }

  bool PresenceSignal(const GpuSlotRecord& slot, PresenceMethod method) override {
    switch (method) {
      case PresenceMethod::kGpioPin: return GpioPin(slot);
      case PresenceMethod::kMemoryBit: return MemoryBit();
      case PresenceMethod::kPortBit: return PortBit(slot.pin);
    }
    return true;
  }

  bool SlotHasDisplayController(PciFunction bridge) override {
    return ScanBridgeForDisplay(*this, bridge).card_found;
  }

  bool FindChipsetRootPort(PciFunction* port) override {
    const Result<ChipsetRootPort> found = utilities::FindChipsetRootPort();
    if (found) *port = found->port;
    return static_cast<bool>(found);
  }

 private:
  static bool GpioPin(const GpuSlotRecord& slot) {
    constexpr uint64_t kMultiplexingBase = 0xFED80D00;
    constexpr uint64_t kGpioBase = 0xFED81500;
    constexpr uint32_t kOutputEnable = 1U << 23;
    constexpr uint32_t kPinState = 1U << 16;
    hardware::WriteMemory<uint8_t>(kMultiplexingBase + slot.pin, slot.multiplexing);
    const uint64_t control = kGpioBase + uint64_t{slot.pin} * sizeof(uint32_t);
    hardware::WriteMemory<uint32_t>(control,
                                    hardware::ReadMemory<uint32_t>(control) & ~kOutputEnable);
    return (hardware::ReadMemory<uint32_t>(control) & kPinState) != 0;
  }

  static bool MemoryBit() {
    constexpr uint64_t kControl = 0xFEC30000;
    constexpr uint64_t kState = 0xFEC30004;
    constexpr uint8_t kBit = 1;
    hardware::WriteMemory<uint8_t>(kControl, hardware::ReadMemory<uint8_t>(kControl) & ~kBit);
    return (hardware::ReadMemory<uint8_t>(kState) & kBit) != 0;
  }

  // The code's high nibble picks a port above 0x2FF, its low one the bit.
  static bool PortBit(uint8_t code) {
    constexpr uint16_t kPortBase = 0x2FF;
    constexpr unsigned kPortShift = 4;
    constexpr uint8_t kBitMask = 0xF;
    const auto port = static_cast<uint16_t>(kPortBase + (code >> kPortShift));
    return (hardware::ReadPort<uint8_t>(port) >> (code & kBitMask) & 1U) != 0;
  }
};

struct DetectedSlots {
  GpuSlotStatus status = [] {
    BoardSlotHardware hardware;
    return DetectGpuSlots(hardware, GetCpuGeneration());
  }();
};

}  // namespace

const GpuSlotStatus& BoardGpuSlots() { return Global<DetectedSlots>().status; }

}  // namespace vorn::utilities
