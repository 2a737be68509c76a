#include "board/common/register_device.h"

namespace vorn::board {
namespace {

template <typename T>
BOOLEAN Deliver(const std::optional<T>& answer, T* out) {
  if (answer) *out = *answer;
  return answer.has_value();
}

}  // namespace

EFI_STATUS RegisterDevice::Attach() {
  interface_.device = this;
  interface_.Read = [](auto* self, RegisterSpace space, uint64_t address, uint32_t width,
                       uint64_t* value) {
    return Deliver(DeviceOf(self).Read({space, address, width}), value);
  };
  interface_.Write = [](auto* self, RegisterSpace space, uint64_t address, uint32_t width,
                        uint64_t value) -> BOOLEAN {
    return DeviceOf(self).Write({space, address, width}, value);
  };
  interface_.Cpuid = [](auto* self, uint32_t leaf, uint32_t, CpuidResult* result) {
    return Deliver(DeviceOf(self).Cpuid(leaf), result);
  };
  installation_ = TRY(uefi::Install<BoardRegisterProtocol>(interface_));
  return EFI_SUCCESS;
}

}  // namespace vorn::board
