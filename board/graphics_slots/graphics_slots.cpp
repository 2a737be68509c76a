#include "board/graphics_slots/graphics_slots.h"

#include <map>
#include <optional>

#include "board/common/config_space.h"
#include "board/common/register_device.h"
#include "platform/base/bytes.h"
#include "platform/base/global.h"
#include "platform/protocols/pci_window.h"

namespace vorn::board {
namespace {

constexpr uint16_t kIdWord = 0x00;
constexpr unsigned kDeviceIdShift = 16;
constexpr uint16_t kCommandWord = 0x04;
constexpr uint16_t kClassWord = 0x08;
constexpr uint16_t kBusNumbers = 0x18;
constexpr uint16_t kCapabilitiesPointer = 0x34;
constexpr uint8_t kExpressCapabilityAt = 0x40;
constexpr uint16_t kLinkCapabilities = kExpressCapabilityAt + 0x0C;
constexpr uint16_t kLinkControlAndStatus = kExpressCapabilityAt + 0x10;
constexpr uint32_t kHasCapabilityList = uint32_t{1} << 20;  // Status bit 4, above the command.
constexpr uint32_t kExpressCapabilityId = 0x10;
constexpr unsigned kLinkStatusShift = 16;
constexpr unsigned kLinkWidthShift = 4;

constexpr uint32_t kBridgeClass = 0x06040000;
constexpr uint32_t kDisplayClass = 0x03000000;
constexpr uint32_t kRootPortId = 0x14831022;
constexpr uint32_t kChipsetBridgeId = 0x43C71022;

enum LinkSpeed : uint32_t { kGen3 = 3, kGen4 = 4 };

struct Slot {
  uint8_t root_bus, root_device, root_function;
  uint8_t card_bus;
  uint32_t link_width;
};

// The two processor ports, then the chipset's slot two bridges below its link (0:1.3, bus 2).
constexpr std::array<Slot, 3> kSlots{{
    {0, 3, 1, 4, 16},
    {0, 3, 2, 5, 8},
    {6, 0, 0, 7, 4},
}};
constexpr uint8_t kChipsetLinkBus = 2;
constexpr uint8_t kChipsetSlotBridgeDevice = 0;
constexpr uint8_t kChipsetSlotBridgeFunction = 2;
constexpr uint8_t kChipsetSlotBus = 6;

// What a card of each vendor calls itself.
constexpr uint16_t kNvidiaVendor = 0x10DE;
constexpr uint16_t kAmdVendor = 0x1002;
uint32_t CardDeviceId(uint16_t vendor) {
  constexpr uint32_t kNvidiaDevice = 0x2484;
  constexpr uint32_t kAmdDevice = 0x73BF;
  constexpr uint32_t kOtherDevice = 0x0001;
  if (vendor == kNvidiaVendor) return kNvidiaDevice;
  return vendor == kAmdVendor ? kAmdDevice : kOtherDevice;
}

// Presence: two GPIO pins (bit 16 of their control word, low when seated) and a port bit.
constexpr uint64_t kGpioBase = 0xFED81500;
constexpr uint64_t kMultiplexingBase = 0xFED80D00;
constexpr uint32_t kPinState = uint32_t{1} << 16;
constexpr uint8_t kFirstSlotPin = 0x56;
constexpr uint8_t kChipsetSlotPin = 0x84;
constexpr uint16_t kPresencePort = 0x306;
constexpr uint8_t kSecondSlotPortBit = 7;
constexpr uint8_t kNoPresence = 0xFF;

uint32_t BusNumbers(uint8_t primary, uint8_t secondary, uint8_t subordinate) {
  return uint32_t{primary} | uint32_t{secondary} << kBitsPerByte |
         uint32_t{subordinate} << 2 * kBitsPerByte;
}

class GraphicsSlots : public RegisterDevice {
 public:
  EFI_STATUS Start() {
    const GraphicsCards cards =
        uefi::GetVariableAs<GraphicsCards>(kGraphicsCardsVariable).ValueOr(GraphicsCards{});
    for (size_t i = 0; i < kSlots.size(); ++i) AddSlot(kSlots[i], cards[i]);
    Function(kChipsetLinkBus, kChipsetSlotBridgeDevice, kChipsetSlotBridgeFunction) =
        Bridge(kChipsetBridgeId, kChipsetLinkBus, kChipsetSlotBus, kChipsetSlotBus);
    pins_[kFirstSlotPin] = cards[0] ? 0 : kPinState;
    pins_[kChipsetSlotPin] = cards[2] ? 0 : kPinState;
    presence_port_ =
        cards[1] ? static_cast<uint8_t>(kNoPresence & ~(1U << kSecondSlotPortBit)) : kNoPresence;
    return Attach();
  }

 protected:
  std::optional<uint64_t> Read(const RegisterAccess& access) override {
    if (access.space == RegisterSpace::kPort)
      return access.address == kPresencePort ? std::optional<uint64_t>(presence_port_)
                                             : std::nullopt;
    if (access.space != RegisterSpace::kMemory) return std::nullopt;
    if (uint32_t* pin = PinAt(access.address)) return *pin;
    if (IsMultiplexing(access.address)) return 0;
    const std::optional<uint64_t> offset = WindowOffsetOf(access.address);
    if (!offset) return std::nullopt;
    const auto found = functions_.find(FunctionOf(*offset));
    if (found == functions_.end()) return std::nullopt;  // The processor's, or nobody's.
    return BytesOfWord(found->second[WordIndexOf(*offset)], *offset, access.width);
  }

  // The pins keep their state; whatever else is written to them changes nothing that is read.
  bool Write(const RegisterAccess& access, uint64_t) override {
    if (access.space != RegisterSpace::kMemory) return false;
    if (PinAt(access.address) || IsMultiplexing(access.address)) return true;
    const std::optional<uint64_t> offset = WindowOffsetOf(access.address);
    return offset && functions_.contains(FunctionOf(*offset));
  }

 private:
  uint32_t* PinAt(uint64_t address) {
    if (address < kGpioBase || (address - kGpioBase) % sizeof(uint32_t)) return nullptr;
    const auto found = pins_.find((address - kGpioBase) / sizeof(uint32_t));
    return found == pins_.end() ? nullptr : &found->second;
  }

  bool IsMultiplexing(uint64_t address) const {
    return address >= kMultiplexingBase && pins_.contains(address - kMultiplexingBase);
  }

  ConfigSpace& Function(uint8_t bus, uint8_t device, uint8_t function) {
    return functions_[PciWindowOffset(bus, device, function)];
  }

  static ConfigSpace Bridge(uint32_t id, uint8_t primary, uint8_t secondary, uint8_t subordinate) {
    ConfigSpace space{};
    space[kIdWord / sizeof(uint32_t)] = id;
    space[kClassWord / sizeof(uint32_t)] = kBridgeClass;
    space[kBusNumbers / sizeof(uint32_t)] = BusNumbers(primary, secondary, subordinate);
    return space;
  }

  // A root port with its link, trained to the card's width when one is seated.
  void AddSlot(const Slot& slot, uint16_t vendor) {
    ConfigSpace& port = Function(slot.root_bus, slot.root_device, slot.root_function) =
        Bridge(kRootPortId, slot.root_bus, slot.card_bus, slot.card_bus);
    port[kCommandWord / sizeof(uint32_t)] = kHasCapabilityList;
    port[kCapabilitiesPointer / sizeof(uint32_t)] = kExpressCapabilityAt;
    port[kExpressCapabilityAt / sizeof(uint32_t)] = kExpressCapabilityId;
    port[kLinkCapabilities / sizeof(uint32_t)] = kGen4 | slot.link_width << kLinkWidthShift;
    if (!vendor) return;
    const uint32_t status = kGen3 | slot.link_width << kLinkWidthShift;
    port[kLinkControlAndStatus / sizeof(uint32_t)] = status << kLinkStatusShift;
    ConfigSpace& card = Function(slot.card_bus, 0, 0);
    card[kIdWord / sizeof(uint32_t)] = CardDeviceId(vendor) << kDeviceIdShift | vendor;
    card[kClassWord / sizeof(uint32_t)] = kDisplayClass;
  }

  std::map<uint64_t, ConfigSpace> functions_;  // By offset into the window.
  std::map<uint64_t, uint32_t> pins_;          // Control words by pin.
  uint8_t presence_port_ = kNoPresence;
};

}  // namespace

EFI_STATUS StartGraphicsSlots(EFI_HANDLE) { return Global<GraphicsSlots>().Start(); }

}  // namespace vorn::board
