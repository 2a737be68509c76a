#include "utilities/memory_readouts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ranges>
#include <span>

#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/protocols/board_sensors.h"
#include "platform/uefi/protocol.h"
#include "post/services/hardware_monitor.h"
#include "utilities/pci_window.h"

namespace vorn::utilities {
namespace {

// How the platform reaches its memory controllers.
enum class ControllerKind : uint8_t {
  kDct = 1,          // Two DRAM controllers behind one PCI function.
  kUmcBSwapped = 2,  // Two unified controllers on the system-management network.
  kUmc = 3,
};

struct Field {
  uint32_t mask;
  uint8_t shift;

  uint32_t Of(uint32_t word) const { return word >> shift & mask; }
};

constexpr Field Bits(uint8_t first, uint8_t last) {
  return {static_cast<uint32_t>((uint64_t{1} << (last - first + 1)) - 1), first};
}

struct TimingRow {
  uint16_t item;
  uint32_t offset;  // Of the register, or of the indirect index.
  Field field;
  std::optional<uint8_t> channel_b_shift = std::nullopt;  // Where channel B keeps its own copy.
};

// Function 2 of the processor's device 0x18 holds the DRAM controllers' registers; function 1
// chooses which controller answers.
constexpr PciFunction kDramFunction{0, 0x18, 2};
constexpr PciFunction kDctSelectFunction{0, 0x18, 1};
constexpr uint16_t kDctSelect = 0x10C;
constexpr uint32_t kDctSelectBits = 0x7;
constexpr uint32_t kDctSelectB = 0x1;
constexpr uint16_t kDctChipSelectBase0 = 0x40;
constexpr uint16_t kDctChipSelectBase1 = 0x48;
constexpr uint16_t kDctIndirectIndex = 0x98;
constexpr uint16_t kDctIndirectData = 0x9C;
constexpr uint32_t kDctIndirectDone = 1u << 31;
// The controller answers within a few cycles; this many polls is a controller that never will.
constexpr unsigned kDctIndirectPolls = 1u << 16;

constexpr uint16_t kTrasItem = 0x82E;  // Shown one higher than its field.

constexpr std::array kDctTimingTable{
    TimingRow{0x800, 0x200, Bits(0, 4)},      TimingRow{0x802, 0x200, Bits(8, 12)},
    TimingRow{0x804, 0x200, Bits(16, 20)},    TimingRow{0x806, 0x200, Bits(24, 29)},
    TimingRow{0x82E, 0x94, Bits(20, 20)},     TimingRow{0x808, 0x204, Bits(0, 6)},
    TimingRow{0x855, 0x204, Bits(24, 27)},    TimingRow{0x857, 0x204, Bits(8, 11)},
    TimingRow{0x85D, 0x204, Bits(12, 15)},    TimingRow{0x80A, 0x20C, Bits(8, 11)},
    TimingRow{0x85F, 0x20C, Bits(12, 15)},    TimingRow{0x853, 0x20C, Bits(0, 4)},
    TimingRow{0x859, 0x22C, Bits(0, 4)},      TimingRow{0x85B, 0x204, Bits(16, 21)},
    TimingRow{0x80C, 0x2A0, Bits(0, 10), 16}, TimingRow{0x869, 0x218, Bits(30, 31)},
    TimingRow{0x86B, 0x218, Bits(24, 27)},    TimingRow{0x86D, 0x218, Bits(16, 19)},
    TimingRow{0x86F, 0x218, Bits(8, 11)},     TimingRow{0x871, 0x218, Bits(0, 3)},
    TimingRow{0x873, 0x21C, Bits(28, 31)},    TimingRow{0x875, 0x21C, Bits(24, 27)},
    TimingRow{0x877, 0x21C, Bits(16, 20)},    TimingRow{0x879, 0x21C, Bits(8, 12)},
    TimingRow{0x894, 0x214, Bits(16, 19)},    TimingRow{0x896, 0x214, Bits(8, 11)},
    TimingRow{0x898, 0x214, Bits(0, 3)},      TimingRow{0x89A, 0x20C, Bits(20, 30)},
    TimingRow{0x892, 0x94, Bits(15, 15)},     TimingRow{0x89C, 0x208, Bits(20, 29)},
    TimingRow{0x89E, 0x208, Bits(0, 15)},     TimingRow{0x8A0, 0x220, Bits(8, 13)},
    TimingRow{0x8A2, 0x220, Bits(0, 3)},      TimingRow{0x8A4, 0x224, Bits(24, 31)},
    TimingRow{0x8A6, 0x224, Bits(8, 11)},     TimingRow{0x8A8, 0x224, Bits(0, 4)},
    TimingRow{0x8AA, 0x228, Bits(0, 7), 8},   TimingRow{0x8AE, 0x22C, Bits(24, 31)},
};
static_assert(kDctTimingTable.size() == 38);

constexpr std::array kDctIndirectTable{
    TimingRow{0x830, 0x3041, Bits(0, 5)},  TimingRow{0x831, 0x209041, Bits(0, 5)},
    TimingRow{0x832, 0x4041, Bits(0, 5)},  TimingRow{0x833, 0x102041, Bits(0, 5)},
    TimingRow{0x834, 0x10041, Bits(0, 6)}, TimingRow{0x835, 0x18041, Bits(0, 6)},
    TimingRow{0x836, 0x1B04D, Bits(0, 3)},
};

constexpr std::array kUmcTimingTable{
    TimingRow{0x800, 0x204, Bits(0, 5)},   TimingRow{0x806, 0x204, Bits(8, 14)},
    TimingRow{0x87B, 0x204, Bits(16, 21)}, TimingRow{0x87D, 0x204, Bits(24, 29)},
    TimingRow{0x804, 0x208, Bits(16, 21)}, TimingRow{0x8B0, 0x208, Bits(0, 7)},
    TimingRow{0x85D, 0x20C, Bits(8, 12)},  TimingRow{0x857, 0x20C, Bits(0, 4)},
    TimingRow{0x8B2, 0x20C, Bits(0, 4)},   TimingRow{0x8B4, 0x20C, Bits(8, 12)},
    TimingRow{0x8CC, 0x20C, Bits(24, 28)}, TimingRow{0x8B6, 0x210, Bits(0, 6)},
    TimingRow{0x8B8, 0x214, Bits(8, 12)},  TimingRow{0x8BA, 0x214, Bits(16, 22)},
    TimingRow{0x8CA, 0x214, Bits(0, 5)},   TimingRow{0x8BC, 0x218, Bits(0, 6)},
    TimingRow{0x8BE, 0x21C, Bits(20, 31)}, TimingRow{0x8C0, 0x220, Bits(24, 27)},
    TimingRow{0x8D8, 0x220, Bits(16, 19)}, TimingRow{0x8DA, 0x220, Bits(8, 11)},
    TimingRow{0x8DC, 0x220, Bits(0, 3)},   TimingRow{0x8C2, 0x224, Bits(24, 27)},
    TimingRow{0x8D2, 0x224, Bits(16, 19)}, TimingRow{0x8D4, 0x224, Bits(8, 11)},
    TimingRow{0x8D6, 0x224, Bits(0, 3)},   TimingRow{0x8C4, 0x260, Bits(0, 10)},
    TimingRow{0x8C6, 0x260, Bits(11, 21)}, TimingRow{0x8C8, 0x260, Bits(22, 31)},
    TimingRow{0x8CE, 0x228, Bits(8, 12)},  TimingRow{0x8D0, 0x228, Bits(0, 3)},
    TimingRow{0x8DE, 0x254, Bits(24, 28)},
};
static_assert(kUmcTimingTable.size() == 31);

// The system-management network, through the host bridge.
constexpr PciFunction kHostBridge{0, 0, 0};
constexpr uint16_t kSmnIndex = 0xB8;
constexpr uint16_t kSmnData = 0xBC;
constexpr uint32_t kUmcLowBase = 0x50000;
constexpr uint32_t kUmcHighBase = 0x150000;
constexpr uint32_t kUmcPresence = 0x200;
constexpr uint32_t kUmcPresenceBits = 0x7F;

struct Termination {
  uint32_t field;
  std::u16string_view ohms;
};

constexpr std::array kDataTermination{
    Termination{0, u"    0"},  Termination{1, u"  120"},  Termination{3, u"   60"},
    Termination{7, u"   40"},  Termination{15, u"   30"}, Termination{31, u"   24"},
    Termination{63, u"   20"},
};
constexpr std::array kDriveStrength{
    Termination{0, u"    0"},   Termination{1, u"  480"},   Termination{4, u"  240"},
    Termination{5, u"  160"},   Termination{12, u"  120"},  Termination{13, u"   96"},
    Termination{15, u"   80"},  Termination{21, u"   68"},  Termination{48, u"   60"},
    Termination{49, u" 53.3"},  Termination{52, u"   48"},  Termination{53, u" 43.6"},
    Termination{112, u"   40"}, Termination{113, u" 36.9"}, Termination{116, u" 34.3"},
    Termination{117, u"   32"}, Termination{124, u"   30"}, Termination{125, u" 28.2"},
    Termination{127, u" 26.7"},
};
constexpr std::u16string_view kUnknownOhms = u"    0";
constexpr std::u16string_view kNoGroup = u"xxxxx";

struct ChannelFlags {
  bool a = false;
  bool b = false;

  bool Has(MemoryChannel channel) const { return channel == MemoryChannel::kA ? a : b; }
};

ChannelFlags& Channels() { return Global<ChannelFlags>(); }

std::optional<ControllerKind> PlatformKind() {
  const auto status = post::ReadHwmStatusByte();
  if (!status) return std::nullopt;
  return ControllerKind{status->controller_kind};
}

template <size_t N>
auto RowsOf(const std::array<TimingRow, N>& table, uint16_t item) {
  return std::views::filter(table, [item](const TimingRow& row) { return row.item == item; });
}

template <size_t N>
bool Lists(const std::array<TimingRow, N>& table, uint16_t item) {
  return !RowsOf(table, item).empty();
}

void SelectDct(MemoryChannel channel) {
  const uint32_t select = ReadPciWord(kDctSelectFunction, kDctSelect) & ~kDctSelectBits;
  WritePciWord(kDctSelectFunction, kDctSelect,
               channel == MemoryChannel::kB ? select | kDctSelectB : select);
}

bool DctHasMemory(MemoryChannel channel) {
  SelectDct(channel);
  return ReadPciWord(kDramFunction, kDctChipSelectBase0) != 0 ||
         ReadPciWord(kDramFunction, kDctChipSelectBase1) != 0;
}

uint32_t ReadSmn(uint32_t address) {
  WritePciWord(kHostBridge, kSmnIndex, address);
  return ReadPciWord(kHostBridge, kSmnData);
}

bool UmcHasMemory(uint32_t base) { return (ReadSmn(base + kUmcPresence) & kUmcPresenceBits) != 0; }

uint32_t UmcBase(ControllerKind kind, MemoryChannel channel) {
  const bool low = (kind == ControllerKind::kUmc) == (channel == MemoryChannel::kA);
  return low ? kUmcLowBase : kUmcHighBase;
}

void RefreshChannelFlags(ControllerKind kind) {
  ChannelFlags& flags = Channels();
  switch (kind) {
    case ControllerKind::kDct:
      flags = {DctHasMemory(MemoryChannel::kA), DctHasMemory(MemoryChannel::kB)};
      break;
    case ControllerKind::kUmcBSwapped:
    case ControllerKind::kUmc: {
      const bool low = UmcHasMemory(kUmcLowBase);
      const bool high = UmcHasMemory(kUmcHighBase);
      flags = kind == ControllerKind::kUmc ? ChannelFlags{low, high} : ChannelFlags{high, low};
      break;
    }
  }
}

uint32_t ReadDctTimingField(uint16_t item, MemoryChannel channel, bool& found) {
  uint32_t value = 0;
  for (const TimingRow& row : RowsOf(kDctTimingTable, item)) {
    found = true;
    if (Channels().Has(channel)) {
      SelectDct(channel);
      Field field = row.field;
      if (channel == MemoryChannel::kB && row.channel_b_shift) field.shift = *row.channel_b_shift;
      value = field.Of(ReadPciWord(kDramFunction, static_cast<uint16_t>(row.offset)));
    }
    if (item == kTrasItem) ++value;
  }
  return value;
}

std::u16string_view TerminationText(uint16_t item, uint32_t field) {
  constexpr uint16_t kFirstDataItem = 0x830;
  constexpr uint16_t kLastDataItem = 0x833;
  constexpr uint16_t kLastDriveItem = 0x836;
  const auto find = [field](std::span<const Termination> texts) {
    const auto match = std::ranges::find(texts, field, &Termination::field);
    return match == texts.end() ? kUnknownOhms : match->ohms;
  };
  if (item >= kFirstDataItem && item <= kLastDataItem) return find(kDataTermination);
  if (item > kLastDataItem && item <= kLastDriveItem) return find(kDriveStrength);
  return kNoGroup;
}

bool AwaitIndirectDone() {
  for (unsigned poll = 0; poll < kDctIndirectPolls; ++poll) {
    if (ReadPciWord(kDramFunction, kDctIndirectIndex) & kDctIndirectDone) return true;
  }
  return false;
}

uint32_t ReadDctIndirectField(uint16_t item, MemoryChannel channel, std::u16string& text) {
  uint32_t value = 0;
  bool any = false;
  for (const TimingRow& row : RowsOf(kDctIndirectTable, item)) {
    any = true;
    if (!Channels().Has(channel)) continue;
    SelectDct(channel);
    WritePciWord(kDramFunction, kDctIndirectIndex, row.offset);
    value = AwaitIndirectDone() ? row.field.Of(ReadPciWord(kDramFunction, kDctIndirectData)) : 0;
  }
  if (any) text = TerminationText(item, value);
  return value;
}

std::u16string Padded(uint32_t value) { return WideSPrint(u"%5d", value); }

std::u16string DctText(uint16_t item, MemoryChannel channel) {
  std::u16string text;
  bool found = false;
  uint32_t value = ReadDctTimingField(item, channel, found);
  if (!found) value = ReadDctIndirectField(item, channel, text);
  if (!Channels().Has(channel)) return {};
  return found ? Padded(value) : text;
}

std::u16string UmcText(ControllerKind kind, uint16_t item, MemoryChannel channel) {
  if (!Channels().Has(channel)) return {};
  uint32_t value = 0;
  for (const TimingRow& row : RowsOf(kUmcTimingTable, item)) {
    value = row.field.Of(ReadSmn(row.offset + UmcBase(kind, channel)));
  }
  return Padded(value);
}

std::u16string ChannelText(uint16_t item, MemoryChannel channel) {
  const auto kind = PlatformKind();
  if (!kind) return {};
  switch (*kind) {
    case ControllerKind::kDct: return DctText(item, channel);
    case ControllerKind::kUmcBSwapped:
    case ControllerKind::kUmc: return UmcText(*kind, item, channel);
  }
  return {};
}

const VoltageReading* FindVoltageItem(uint16_t item) {
  const auto match = std::ranges::find(kHwmItemTable, item, &VoltageReading::item);
  return match == std::end(kHwmItemTable) ? nullptr : &*match;
}

std::u16string VoltageText(uint16_t item) {
  constexpr uint64_t kMillivoltsPerVolt = 1000;
  const VoltageReading* row = FindVoltageItem(item);
  auto* reading =
      row ? static_cast<VoltageReadingProtocol*>(uefi::LocateInterface(row->protocol)) : nullptr;
  uint64_t millivolts = 0;
  // A reading that fails shows as zero.
  if (reading) IgnoreError(reading->ReadMillivolts(&millivolts));
  return WideSPrint(u"%ld.%03ldV", millivolts / kMillivoltsPerVolt,
                    millivolts % kMillivoltsPerVolt);
}

bool IsKnownKind(std::optional<ControllerKind> kind) {
  return kind && (*kind == ControllerKind::kDct || *kind == ControllerKind::kUmcBSwapped ||
                  *kind == ControllerKind::kUmc);
}

}  // namespace

bool IsBoardMonitorItem(uint16_t item, ReadoutKind* kind) {
  const auto controller = PlatformKind();
  bool memory = false;
  if (IsKnownKind(controller)) {
    RefreshChannelFlags(*controller);
    memory = *controller == ControllerKind::kDct
                 ? Lists(kDctTimingTable, item) || Lists(kDctIndirectTable, item)
                 : Lists(kUmcTimingTable, item);
  }
  const bool voltage = !memory && FindVoltageItem(item);
  if (kind && memory) *kind = ReadoutKind::kMemory;
  if (kind && voltage) *kind = ReadoutKind::kVoltage;
  return memory || voltage;
}

void GetBoardMonitorItemText(uint16_t item, ReadoutType type, std::u16string& text) {
  text.clear();
  switch (type) {
    case ReadoutType::kChannelA: text = ChannelText(item, MemoryChannel::kA); break;
    case ReadoutType::kChannelB: text = ChannelText(item, MemoryChannel::kB); break;
    case ReadoutType::kZero: text = WideSPrint(u"%3d", 0); break;
    case ReadoutType::kVoltage: text = VoltageText(item); break;
    default: break;
  }
}

}  // namespace vorn::utilities
