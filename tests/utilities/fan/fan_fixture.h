// The fan tools against the board's fan chip, with setup's cached fan settings standing in for the
// engine's and a monitor register for the processor sensor's offset.
#pragma once

#include <gtest/gtest.h>

#include "board/fan_chip/fan_chip_model.h"
#include "platform/protocols/board_sensors.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/variable.h"
#include "tests/firmware/firmware_test.h"
#include "utilities/fan/fan_curves.h"
#include "utilities/fan/fan_settings.h"

namespace vorn::utilities {

class FanTest : public test::FirmwareTest {
 protected:
  static constexpr uint32_t kCpuFan = 14;
  static constexpr uint32_t kCha1Fan = 15;
  static constexpr uint32_t kPump = 20;

  // The lambdas below capture nothing, so they reach the running test through the static pointer.
  // It must be set before a load calls them.
  FanTest() {
    current = this;
    services.FindCachedVariable = [](const char16_t* name, const EFI_GUID* guid, uint8_t** buffer,
                                     size_t* size) -> EFI_STATUS {
      const std::u16string_view wanted = name;
      MutableByteSpan found;
      // The lookup hands out the fixture's own storage instead of a copy, so a test may change
      // aerix or config at any time before the load.
      if (*guid == kSetupGuid && wanted == kAerixVariable.name)
        found = AsWritableBytes(current->aerix);
      if (*guid == kSetupGuid && wanted == kAerixConfigVariable.name) {
        found = AsWritableBytes(current->config);
      }
      // A name or GUID that matches neither variable leaves the span empty, and the buffer and
      // size are not written.
      if (found.empty()) return EFI_NOT_FOUND;
      *buffer = found.data();
      *size = found.size();
      return EFI_SUCCESS;
    };
    firmware.Install(services);
    // In detect mode the features variable decides between PWM and DC, so a test that sets no mode
    // gets the detected type.
    for (AerixFanBlock& fan : aerix.fans)
      fan.control_mode = ToUnderlying(AerixControlMode::kDetect);
  }

  // Until this runs, no monitor is installed by the fixture. Afterwards register 0x8290 answers
  // with the offset and other registers read 0.
  void WithTemperatureOffset(uint8_t offset) {
    temperature_offset = offset;
    monitor.ReadRegister = [](HwmRegisterProtocol*, uint16_t reg, uint8_t* value) {
      constexpr uint16_t kOffsetRegister = 0x8290;
      *value = reg == kOffsetRegister ? current->temperature_offset : 0;
      return EFI_SUCCESS;
    };
    firmware.Install(monitor);
  }

  // Call this before the settings are loaded, since the load is what reads the variable.
  void DetectAllAsPwm() {
    SetupHwmFeatures features{};
    features.fill(kDetectedPwm);
    ASSERT_OK(
        uefi::SetVariable(kSetupHwmFeaturesVariable, uefi::kVolatileBootTime, AsBytes(features)));
  }

  void StartChip() { ASSERT_OK(board::TheFanChip().Start()); }

  uint8_t ChipRegister(uint8_t bank, uint8_t reg) {
    return board::TheFanChip().Register(bank, reg);
  }

  static inline FanTest* current = nullptr;
  SetupServicesProtocol services{};
  HwmRegisterProtocol monitor{};
  uint8_t temperature_offset = 0;
  AerixSettings aerix{};
  AerixConfig config{};
};

}  // namespace vorn::utilities
