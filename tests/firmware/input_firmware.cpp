/*
 * Measures one long-lived Firmware when an input starts and compares it with the same measures
 * when the input ends, restoring the variables and the lookup log in between.
 */
#include "tests/firmware/input_firmware.h"

#include "platform/base/global.h"

namespace vorn::test {
namespace {

Firmware& KeptFirmware() {
  static Firmware firmware;
  return firmware;
}

}  // namespace

InputFirmware::InputFirmware()
    : firmware_(KeptFirmware()),
      variables_(firmware_.variables()),
      pool_blocks_(firmware_.pool().live_blocks()),
      open_events_(firmware_.events().open_events()),
      installed_protocols_(firmware_.handles().installed_protocols()),
      lookups_(firmware_.handles().lookup_log().size()) {}

InputFirmware::~InputFirmware() {
  // Comes first, since blocks or events that globals still hold would count against the input in
  // the checks below.
  ReleaseGlobals();
  firmware_.variables() = variables_;
  firmware_.handles().ForgetLookupsAfter(lookups_);
  VORN_ASSERT(firmware_.pool().live_blocks() == pool_blocks_);
  VORN_ASSERT(firmware_.events().open_events() == open_events_);
  VORN_ASSERT(firmware_.handles().installed_protocols() == installed_protocols_);
}

}  // namespace vorn::test
