/*
 * Answers one board reading by its index, taking it from one of three drivers: the hardware
 * monitor, the processor and memory record, or the memory voltage driver. ReadBoardSensor picks
 * the route, and small helpers locate the driver, read one value and widen it to 64 bits. Nothing
 * is kept between calls. A driver that is not found gives 0, which a caller cannot tell from a
 * true zero.
 */
#include "utilities/board_sensors.h"

#include <array>

#include "platform/protocols/board_sensors.h"
#include "platform/uefi/protocol.h"

namespace vorn::utilities {
namespace {

// The monitor chip's item ids.
enum HwmItem : uint16_t {
  kNoItem = 0,
  kProcessorTemperatureItem = 0x975,
  kBoardTemperatureItem = 0x977,
  kCoreVoltageItem = 0x987,
  kRail3V3Item = 0x989,
  kRail5VItem = 0x98B,
  kRail12VItem = 0x98D,
};

// By fan sensor. The fifth header has no tachometer.
constexpr std::array<uint16_t, 8> kFanItems{0x979,   0x97B, 0x97D, 0x97F,
                                            kNoItem, 0x981, 0x983, 0x985};

constexpr int32_t kTenthsPerDegree = 10;

// A negative reading comes out as its two's complement, as the callers expect of a UINT64.
uint64_t Widen(int32_t value) { return static_cast<uint64_t>(int64_t{value}); }

template <typename Read>
uint64_t FromMonitor(Read read) {
  const HwmSensorProtocol* monitor = uefi::Locate<HwmSensorProtocol>();
  return monitor ? Widen(read(*monitor)) : 0;
}

uint64_t Voltage(uint16_t item) {
  return FromMonitor(
      [item](const HwmSensorProtocol& monitor) { return monitor.ReadVoltage(item); });
}

uint64_t Temperature(uint16_t item) {
  return FromMonitor([item](const HwmSensorProtocol& monitor) {
    // The monitor counts in tenths, and the division drops the rest: 456 becomes 45 degrees, not
    // 46.
    return monitor.ReadTemperature(item) / kTenthsPerDegree;
  });
}

uint64_t FanSpeed(uint16_t item) {
  return FromMonitor(
      [item](const HwmSensorProtocol& monitor) { return monitor.ReadFanSpeed(item); });
}

template <typename Field>
uint64_t FromRecord(Field field) {
  const CpuMemoryInfoProtocol* record = uefi::Locate<CpuMemoryInfoProtocol>();
  // `field` is a pointer to member, so one helper serves all readings of this record, in the
  // record's own units.
  return record ? record->*field : 0;
}

uint64_t MemoryVoltage() {
  DramVoltageProtocol* dram = uefi::Locate<DramVoltageProtocol>();
  uint64_t millivolts = 0;
  if (dram) IgnoreError(dram->ReadMillivolts(&millivolts));  // A reading that fails shows as zero.
  return millivolts;
}

}  // namespace

uint64_t ReadBoardSensor(BoardSensor sensor) {
  using enum BoardSensor;
  switch (sensor) {
    case kProcessorClock: return FromRecord(&CpuMemoryInfoProtocol::processor_clock_mhz);
    case kReferenceClock: return FromRecord(&CpuMemoryInfoProtocol::reference_clock_100khz);
    case kProcessorRatio: return FromRecord(&CpuMemoryInfoProtocol::ratio_thousandths);
    case kCoreVoltage: return Voltage(kCoreVoltageItem);
    case kProcessorTemperature: return Temperature(kProcessorTemperatureItem);
    case kBoardTemperature: return Temperature(kBoardTemperatureItem);
    case kMemoryClock: return FromRecord(&CpuMemoryInfoProtocol::memory_clock_mhz);
    case kMemoryVoltage: return MemoryVoltage();
    case kMemorySize: return FromRecord(&CpuMemoryInfoProtocol::memory_size_mb);
    case kRail12V: return Voltage(kRail12VItem);
    case kRail5V: return Voltage(kRail5VItem);
    case kRail3V3: return Voltage(kRail3V3Item);
    default: break;
  }
  // For an index below kFirstFan this wraps to a huge number, so the range test must come before
  // the table is read. Sensor 16 gives fan 2 and item 0x97D; the unassigned indexes 6 and 9 fail
  // the test and give 0.
  const unsigned fan = static_cast<unsigned>(sensor) - static_cast<unsigned>(kFirstFan);
  return sensor >= kFirstFan && sensor <= kLastFan ? FanSpeed(kFanItems[fan]) : 0;
}

}  // namespace vorn::utilities
