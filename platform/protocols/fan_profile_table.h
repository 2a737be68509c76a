// The fans' temperature-to-duty curves, as setup hands them to the board's fan driver.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/abi/types.h"

enum class FanProfile : uint32_t {
  kStandard = 0,
  kSilent = 1,
  kTurbo = 2,
  kManual = 3,
  kFullSpeed = 4,
};

enum class FanControlType : uint32_t { kDc = 0, kPwm = 1 };

// In a copy that is made for a chart, temperatures are x pixels and duties are y pixels.
struct FanCurve {
  static constexpr size_t kPoints = 5;

  uint32_t temperature[kPoints];  // Degrees Celsius.
  uint32_t duty[kPoints];         // 255 is full power.
};
static_assert(sizeof(FanCurve) == 40);

struct FanCurveSet {
  uint32_t fan_id;
  FanProfile profile;
  FanControlType control_type;
  uint8_t fan_off_capable;
  uint8_t fan_off;  // The fan may stop below the manual curve's first temperature.
  uint8_t reserved[2];
  FanCurve standard;
  FanCurve turbo;
  FanCurve silent;
  FanCurve full_speed;
  FanCurve manual;
  uint32_t manual_base;
  uint32_t minimum_duty;

  // Null for a number that names no profile.
  constexpr const FanCurve* CurveOf(FanProfile which) const {
    switch (which) {
      case FanProfile::kStandard: return &standard;
      case FanProfile::kSilent: return &silent;
      case FanProfile::kTurbo: return &turbo;
      case FanProfile::kManual: return &manual;
      case FanProfile::kFullSpeed: return &full_speed;
    }
    return nullptr;
  }
};
static_assert(sizeof(FanCurveSet) == 224);

struct FanProfileTableProtocol {
  static constexpr EFI_GUID kGuid = "668A01C6-3A88-4C0A-9152-A1B83FB84196"_guid;
  static constexpr size_t kSlots = 7;

  FanCurveSet sets[kSlots];
};
static_assert(sizeof(FanProfileTableProtocol) == 1568);
