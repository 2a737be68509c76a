// What a board's maker decides when the firmware is built. The values are in
// driver/build_settings.cpp, and the driver's entry puts them in force.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/global.h"

namespace vorn {

struct BuildSettings {
  // The running firmware's identity.
  std::u16string_view major_version;
  std::u16string_view minor_version;
  std::u16string_view build_date;
  std::u16string_view board_model;

  // Stored passwords can be checked only with the multiplier that they were encoded with.
  uint16_t password_multiplier = 0;

  // The network client: the service that a PPPoE concentrator must offer, and the update host
  // that the DNS interface resolves on its own.
  std::string_view pppoe_service = "BIOS";
  std::string_view fixed_update_host = "update.example.com";
};

inline const BuildSettings& Settings() { return Global<BuildSettings>(); }

}  // namespace vorn
