// Stand-ins for the board's drivers and for setup's services, set to what a test needs.
#pragma once

#include <map>

#include "platform/base/global.h"
#include "platform/protocols/board_sensors.h"
#include "platform/protocols/setup_services.h"
#include "platform/protocols/tuning_variables.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::test {

// Serves the variables that the test put here, as the engine's cache would.
struct FakeSetupServices {
  static FakeSetupServices& Current() { return Global<FakeSetupServices>(); }

  FakeSetupServices() {
    table.FindCachedVariable = [](const char16_t* name, const EFI_GUID* guid, uint8_t** buffer,
                                  size_t* size) {
      auto& values = Current().values;
      const auto found = values.find({std::u16string(name), *guid});
      if (found == values.end()) return EFI_NOT_FOUND;
      *buffer = found->second.data();
      *size = found->second.size();
      return EFI_SUCCESS;
    };
  }

  Bytes& operator[](const uefi::VariableKey& key) {
    return values[{std::u16string(key.name), key.vendor}];
  }

  SetupServicesProtocol table{};
  std::map<std::pair<std::u16string, EFI_GUID>, Bytes> values;
};

// Readings by item, as the test sets them.
struct FakeMonitor {
  static FakeMonitor& Current() { return Global<FakeMonitor>(); }

  FakeMonitor() {
    sensors.ReadTemperature = [](uint16_t item) { return Current().temperatures[item]; };
    sensors.ReadVoltage = [](uint16_t item) { return Current().voltages[item]; };
    sensors.ReadFanSpeed = [](uint16_t item) { return Current().fans[item]; };
  }

  HwmSensorProtocol sensors{};
  std::map<uint16_t, int32_t> temperatures;
  std::map<uint16_t, int32_t> voltages;
  std::map<uint16_t, int32_t> fans;
};

// The monitor chip's status register, which names the kind of memory controller.
struct FakeHwmStatus {
  static FakeHwmStatus& Current() { return Global<FakeHwmStatus>(); }

  FakeHwmStatus() {
    chip.ReadRegister = [](HwmRegisterProtocol*, uint16_t number, uint8_t* value) {
      *value = number == kHwmStatusRegister ? Current().status : 0;
      return EFI_SUCCESS;
    };
  }

  HwmRegisterProtocol chip{};
  uint8_t status = 0;
};

}  // namespace vorn::test
