// What a board's maker decides when the firmware is built. The values are in
// driver/build_settings.cpp, and the driver's entry puts them in force.
#pragma once

#include <array>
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

  // Locks the keyboard while the flash is written.
  std::u16string_view console_lock_password = u"OrtaVeGlimb";

  // The network client: the service that a PPPoE concentrator must offer, and the update host
  // that the DNS interface resolves on its own.
  std::string_view pppoe_service = "BIOS";
  std::string_view fixed_update_host = "update.example.com";
  // The internet update asks the first host while the board is in the field, the second while
  // the factory tests it. The resolver answers where the network names none.
  std::array<std::string_view, 2> update_hosts = {"update.example.com", "factory.example.com"};
  std::array<uint8_t, 4> public_resolver = {192, 0, 2, 53};

  // SHA-256 digests of the board maker's own Secure Boot certificates, which the key summary
  // tells apart from other keys.
  std::array<std::array<uint8_t, 32>, 2> vendor_key_digests{};
};

inline const BuildSettings& Settings() { return Global<BuildSettings>(); }

}  // namespace vorn
