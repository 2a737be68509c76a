// The board's overclocking profiles. It works them out from two choices that setup keeps in its
// cached `Setup`: what the computer is used for and which cooler it has.
#pragma once

#include "platform/protocols/board_variables.h"

namespace vorn {

namespace setup_offset {
inline constexpr size_t kTuningScenario = 456;
inline constexpr size_t kTuningCooler = 457;
}  // namespace setup_offset

enum class TuningScenario : uint8_t { kNone = 0, kDailyComputing = 1, kGamingAndMedia = 2 };
enum class TuningCooler : uint8_t { kBox = 0, kTower = 1, kWater = 2, kNotSure = 3 };

}  // namespace vorn

struct TuningProfileProtocol {
  static constexpr EFI_GUID kGuid = "B4FE32E9-2810-41E0-B443-1DFDAB14E0F0"_guid;
  enum Kind : uint8_t { kProcessor = 0, kMemory = 1 };

  // The expected gain in percent, for the choices that the cached `Setup` holds now.
  uint8_t (*Estimate)(uint8_t kind);
  // Puts the profile into the cached settings, which setup then saves.
  EFI_STATUS (*Apply)();
};
