#include "driver/configuration.h"

namespace vorn::driver {

BuildSettings MakeBuildSettings() {
  return {
      .major_version = u"42",
      .minor_version = u"07",
      .build_date = u"12/07/2018",
      .board_model = u"ZELTA Q9-ULTRA",
      .password_multiplier = 0x6D2B,
      .pppoe_service = "BIOS",
      .fixed_update_host = "update.example.com",
  };
}

}  // namespace vorn::driver
