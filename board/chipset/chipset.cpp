// The chipset's ports that QEMU's lacks: the upper bank of the CMOS.
#include <array>

#include "board/common/register_device.h"
#include "platform/base/global.h"

namespace vorn::board {
namespace {

class ExtendedCmos : public RegisterDevice {
  static constexpr uint16_t kIndexPort = 0x72;
  static constexpr uint16_t kDataPort = 0x73;

  uint8_t* RegisterAt(const RegisterAccess& access) {
    if (access.space != RegisterSpace::kPort) return nullptr;
    if (access.address == kIndexPort) return &index_;
    return access.address == kDataPort ? &cells_[index_] : nullptr;
  }

  std::optional<uint64_t> Read(const RegisterAccess& access) override {
    if (const uint8_t* cell = RegisterAt(access)) return *cell;
    return std::nullopt;
  }

  bool Write(const RegisterAccess& access, uint64_t value) override {
    uint8_t* cell = RegisterAt(access);
    if (cell) *cell = static_cast<uint8_t>(value);
    return cell != nullptr;
  }

  uint8_t index_ = 0;
  std::array<uint8_t, UINT8_MAX + 1> cells_{};
};

}  // namespace

EFI_STATUS StartChipset(EFI_HANDLE) { return Global<ExtendedCmos>().Attach(); }

}  // namespace vorn::board
