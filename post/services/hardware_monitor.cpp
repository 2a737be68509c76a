#include "post/services/hardware_monitor.h"

#include "platform/protocols/board_sensors.h"
#include "platform/uefi/protocol.h"

namespace vorn::post {
namespace {

constexpr uint8_t kKindMask = 0x0F;
constexpr uint8_t kFlagBit = 0x80;

}  // namespace

Result<HwmStatus> ReadHwmStatusByte() {
  HwmRegisterProtocol* chip = TRY(uefi::Require<HwmRegisterProtocol>());
  // A failed read leaves the status at zero: the lookup's result is what counts.
  const uint8_t value = ReadHwmRegister(*chip, kHwmStatusRegister).ValueOr(0);
  return HwmStatus{static_cast<uint8_t>(value & kKindMask), (value & kFlagBit) != 0};
}

}  // namespace vorn::post
