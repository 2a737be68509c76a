#include "board/processor/processor_registers.h"

#include "platform/base/bytes.h"

namespace vorn::board {
namespace {

constexpr uint32_t kAbsent = 0xFFFFFFFF;

constexpr uint16_t kIdWord = 0x00;
constexpr uint16_t kClassWord = 0x08;
constexpr uint16_t kBusNumbers = 0x18;
constexpr uint16_t kSmnIndex = 0xB8;
constexpr uint16_t kSmnData = 0xBC;

constexpr uint32_t kHostBridgeClass = 0x06000000;
constexpr uint32_t kPciBridgeClass = 0x06040000;
constexpr uint32_t kAhciClass = 0x01060100;

constexpr uint32_t kExtendedFeaturesLeaf = 0x80000001;
constexpr unsigned kPackageTypeShift = 28;

// A bridge's primary, secondary and subordinate bus.
uint32_t BusNumbers(uint8_t secondary) {
  return uint32_t{secondary} << kBitsPerByte | uint32_t{secondary} << 2 * kBitsPerByte;
}

// Two unified memory controllers with a DDR4-3200 module each, at 16-18-18-36.
struct SmnRegister {
  uint32_t offset;
  uint32_t value;
};
constexpr uint32_t kUmcBases[] = {0x50000, 0x150000};
constexpr SmnRegister kUmcRegisters[] = {
    {0x200, 0x00000001},                          // Chip select 0 enabled.
    {0x204, 16 | 36 << 8 | 18 << 16 | 18 << 24},  // CL, RAS, RCD read and write.
    {0x208, 54 | 18 << 16},                       // RC, RP.
    {0x20C, 6 | 8 << 8 | 12 << 24},               // RRD short and long, WTR long.
    {0x210, 34},                                  // FAW.
    {0x214, 12 << 8 | 24 << 16 | 16},             // WR and friends.
    {0x218, 20},                                  // RDRD and the like.
    {0x21C, 560u << 20},                          // RFC.
    {0x220, 1 << 24 | 5 << 16 | 4 << 8 | 1},      // Turnarounds.
    {0x224, 1 << 24 | 5 << 16 | 4 << 8 | 1},
    {0x228, 8 << 8 | 1},                    // CKE, STAG.
    {0x254, 1u << 24},                      // Command rate 1T.
    {0x260, 560 | 416 << 11 | 256u << 22},  // RFC, RFC2, RFC4.
};

}  // namespace

ProcessorRegisters::ProcessorRegisters() {
  AddFunction(0, 0, 0, 0x14501022, kHostBridgeClass);
  AddFunction(0, 1, 3, 0x14531022, kPciBridgeClass)[kBusNumbers / sizeof(uint32_t)] = BusNumbers(2);
  AddFunction(0, 8, 1, 0x14541022, kPciBridgeClass)[kBusNumbers / sizeof(uint32_t)] = BusNumbers(3);
  AddFunction(2, 0, 1, 0x43B81022, kAhciClass);
  AddFunction(3, 0, 2, 0x79011022, kAhciClass);
  for (const uint32_t base : kUmcBases) {
    for (const SmnRegister& reg : kUmcRegisters) smn_[base + reg.offset] = reg.value;
  }
}

ConfigSpace& ProcessorRegisters::AddFunction(uint8_t bus, uint8_t device, uint8_t function,
                                             uint32_t id, uint32_t class_code) {
  ConfigSpace& space = functions_[PciWindowOffset(bus, device, function)];
  space.fill(0);
  space[kIdWord / sizeof(uint32_t)] = id;
  space[kClassWord / sizeof(uint32_t)] = class_code;
  return space;
}

uint32_t ProcessorRegisters::ReadWord(uint64_t offset) {
  const auto found = functions_.find(FunctionOf(offset));
  if (found == functions_.end()) return kAbsent;
  if (offset == kSmnData) return smn_.contains(smn_index_) ? smn_[smn_index_] : 0;
  if (offset == kSmnIndex) return smn_index_;
  return found->second[WordIndexOf(offset)];
}

void ProcessorRegisters::WriteWord(uint64_t offset, uint32_t value) {
  const auto found = functions_.find(FunctionOf(offset));
  if (found == functions_.end()) return;
  if (offset == kSmnIndex) {
    smn_index_ = value;
  } else if (offset == kSmnData) {
    smn_[smn_index_] = value;
  } else {
    found->second[WordIndexOf(offset)] = value;
  }
}

std::optional<uint64_t> ProcessorRegisters::Read(const RegisterAccess& access) {
  const std::optional<uint64_t> offset =
      access.space == RegisterSpace::kMemory ? WindowOffsetOf(access.address) : std::nullopt;
  if (!offset) return std::nullopt;
  return BytesOfWord(ReadWord(*offset - *offset % sizeof(uint32_t)), *offset, access.width);
}

bool ProcessorRegisters::Write(const RegisterAccess& access, uint64_t value) {
  const std::optional<uint64_t> offset =
      access.space == RegisterSpace::kMemory ? WindowOffsetOf(access.address) : std::nullopt;
  if (!offset) return false;
  // The setup driver writes whole words only; anything narrower lands as a word.
  WriteWord(*offset - *offset % sizeof(uint32_t), static_cast<uint32_t>(value));
  return true;
}

std::optional<CpuidResult> ProcessorRegisters::Cpuid(uint32_t leaf) {
  if (leaf != kExtendedFeaturesLeaf) return std::nullopt;
  return CpuidResult{
      .eax = kSignature, .ebx = kPackageType << kPackageTypeShift, .ecx = 0, .edx = 0};
}

}  // namespace vorn::board
