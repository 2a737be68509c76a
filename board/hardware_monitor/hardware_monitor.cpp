// The board's monitor chip: temperatures, rails and fans that drift a little with every reading,
// as real sensors do, and the chip's register file.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>

#include "platform/base/global.h"
#include "platform/protocols/board_sensors.h"
#include "platform/protocols/fan_chip.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {
namespace {

// Where a reading rests and how far it wanders from there.
struct Sensor {
  uint16_t item;
  int32_t nominal;
  int32_t swing;
};

// Temperatures in tenths of a degree, voltages in mV, fans in RPM.
constexpr Sensor kTemperatures[] = {
    {0x975, 465, 40},  // Processor.
    {0x977, 338, 15},  // Board.
};
constexpr Sensor kVoltages[] = {
    {0x987, 1344, 12},   // Processor core.
    {0x989, 3328, 16},   // +3.3 V.
    {0x98B, 5040, 30},   // +5 V.
    {0x98D, 12096, 60},  // +12 V.
};
// The headers of the fan chip's channels, in channel order: their tachometers are the chip's.
constexpr uint16_t kChipFans[fan_chip::kChannelCount] = {0x979, 0x97B, 0x97D, 0x97F};
constexpr uint8_t kSpeedBytes = 2;
constexpr unsigned kByteBits = 8;

// Without the fan chip, or for the pump, these. Headers without a fan read 0.
constexpr Sensor kFans[] = {
    {0x979, 1180, 25},  // Processor fan.
    {0x97B, 860, 20},   // Chassis fans.
    {0x97F, 905, 20},
    {0x983, 2450, 40},  // Pump.
};

// Which memory controllers the processor has: unified ones, the second being channel A.
constexpr uint8_t kStatusUnifiedControllers = 2;

class HardwareMonitor {
 public:
  HardwareMonitor() { registers_[kHwmStatusRegister] = kStatusUnifiedControllers; }

  EFI_STATUS Start() {
    sensors_.ReadTemperature = [](uint16_t item) { return Chip().Read(kTemperatures, item); };
    sensors_.ReadVoltage = [](uint16_t item) { return Chip().Read(kVoltages, item); };
    sensors_.ReadFanSpeed = [](uint16_t item) {
      if (const std::optional<int32_t> speed = ReadChipFan(item)) return *speed;
      return Chip().Read(kFans, item);
    };
    chip_.WriteRegister = [](HwmRegisterProtocol*, uint16_t number, uint8_t value) {
      Chip().registers_[number] = value;
      return EFI_SUCCESS;
    };
    chip_.ReadRegister = [](HwmRegisterProtocol*, uint16_t number, uint8_t* value) {
      if (!value) return EFI_INVALID_PARAMETER;
      *value = Chip().registers_[number];
      return EFI_SUCCESS;
    };
    sensor_installation_ = TRY(uefi::Install(sensors_));
    register_installation_ = TRY(uefi::Install(chip_));
    return EFI_SUCCESS;
  }

 private:
  static HardwareMonitor& Chip() { return Global<HardwareMonitor>(); }

  // The fan chip is another driver's: it is looked for at each reading, as it may come later.
  static std::optional<int32_t> ReadChipFan(uint16_t item) {
    const auto header = std::ranges::find(kChipFans, item);
    auto* chip = uefi::Locate<FanChipProtocol>();
    if (header == std::end(kChipFans) || !chip) return std::nullopt;
    const auto first =
        static_cast<uint8_t>(fan_chip::kSpeedBase + kSpeedBytes * (header - std::begin(kChipFans)));
    uint8_t low = 0;
    uint8_t high = 0;
    if (IsError(chip->ReadRegister(fan_chip::kReadingBank, first, &low)) ||
        IsError(chip->ReadRegister(fan_chip::kReadingBank, first + 1, &high)))
      return std::nullopt;
    return int32_t{low} | int32_t{high} << kByteBits;
  }

  // A reading that noise moves by a step at a time, kept within its swing.
  int32_t Read(std::span<const Sensor> sensors, uint16_t item) {
    const auto found = std::ranges::find(sensors, item, &Sensor::item);
    if (found == sensors.end()) return 0;
    const Sensor& sensor = *found;
    int32_t& drift = drift_[item];
    drift = std::clamp(drift + NextStep(sensor.swing), -sensor.swing, sensor.swing);
    return sensor.nominal + drift;
  }

  // A small linear congruential generator: the same run each boot is what tests want.
  int32_t NextStep(int32_t swing) {
    constexpr uint32_t kMultiplier = 1664525;
    constexpr uint32_t kIncrement = 1013904223;
    constexpr unsigned kHighBits = 16;
    constexpr int32_t kStepsPerSwing = 4;
    seed_ = seed_ * kMultiplier + kIncrement;
    const int32_t step = std::max(swing / kStepsPerSwing, 1);
    return static_cast<int32_t>(seed_ >> kHighBits) % (2 * step + 1) - step;
  }

  HwmSensorProtocol sensors_{};
  HwmRegisterProtocol chip_{};
  uefi::Installation sensor_installation_;
  uefi::Installation register_installation_;
  std::array<uint8_t, UINT16_MAX + 1> registers_{};
  std::map<uint16_t, int32_t> drift_;
  uint32_t seed_ = 1;
};

}  // namespace

EFI_STATUS StartHardwareMonitor(EFI_HANDLE) { return Global<HardwareMonitor>().Start(); }

}  // namespace vorn::board
