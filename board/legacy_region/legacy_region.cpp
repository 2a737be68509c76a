// The board's top 64 KiB below 1 MiB, where legacy systems look for their tables, with the
// registers that open it for writing, and the copy service that places tables there. QEMU's
// processor has neither the registers nor a TPM at the fixed address, so the model answers for
// them.
#include <algorithm>
#include <array>

#include "board/common/register_device.h"
#include "platform/base/global.h"
#include "platform/protocols/platform_hooks.h"

namespace vorn::board {
namespace {

constexpr uint64_t kRegionStart = 0xF0000;
constexpr uint64_t kRegionSize = 0x10000;
constexpr uint32_t kSystemConfigurationMsr = 0xC0010010;
constexpr uint64_t kFixedRangeBits = 1u << 18 | 1u << 19;
constexpr std::array<uint32_t, 4> kFixedRangeMsrs{0x26C, 0x26D, 0x26E, 0x26F};
// Reads and writes of the whole region go to memory.
constexpr uint64_t kReadWriteToMemory = 0x1818181818181818;
// No TPM answers there, so the bus reads as all ones.
constexpr uint64_t kTpmRegisters = 0xFED40000;
constexpr uint8_t kEmptyBus = 0xFF;

class LegacyRegion : public RegisterDevice {
 public:
  // Places a table at the next free aligned place.
  EFI_STATUS Copy(const void* table, uint64_t size, uint64_t alignment, uint64_t* address,
                  uint64_t* region_size) {
    if (!table || !address || !region_size || alignment == 0) return EFI_INVALID_PARAMETER;
    const uint64_t offset = (next_free_ + alignment - 1) / alignment * alignment;
    if (offset > kRegionSize || size > kRegionSize - offset) return EFI_OUT_OF_RESOURCES;
    const auto* bytes = static_cast<const uint8_t*>(table);
    std::copy(bytes, bytes + size, memory_.begin() + static_cast<ptrdiff_t>(offset));
    next_free_ = offset + size;
    *address = kRegionStart + offset;
    *region_size = size;
    return EFI_SUCCESS;
  }

 private:
  bool IsWritable() const {
    return std::ranges::all_of(fixed_ranges_,
                               [](uint64_t range) { return range == kReadWriteToMemory; });
  }

  uint64_t* MsrAt(uint64_t address) {
    if (address == kSystemConfigurationMsr) return &system_configuration_;
    for (size_t i = 0; i < kFixedRangeMsrs.size(); ++i) {
      if (address == kFixedRangeMsrs[i]) return &fixed_ranges_[i];
    }
    return nullptr;
  }

  static bool InRegion(const RegisterAccess& access) {
    return access.space == RegisterSpace::kMemory && access.address >= kRegionStart &&
           access.address - kRegionStart + access.width <= kRegionSize;
  }

  std::optional<uint64_t> Read(const RegisterAccess& access) override {
    if (access.space == RegisterSpace::kMsr) {
      if (const uint64_t* msr = MsrAt(access.address)) return *msr;
      return std::nullopt;
    }
    if (access.space == RegisterSpace::kMemory && access.address == kTpmRegisters) return kEmptyBus;
    if (!InRegion(access)) return std::nullopt;
    uint64_t value = 0;
    for (uint32_t i = 0; i < access.width; ++i)
      value |= uint64_t{memory_[access.address - kRegionStart + i]} << (8 * i);
    return value;
  }

  bool Write(const RegisterAccess& access, uint64_t value) override {
    if (access.space == RegisterSpace::kMsr) {
      uint64_t* msr = MsrAt(access.address);
      if (!msr) return false;
      // The fixed ranges change only while the system configuration lets them.
      const bool is_fixed_range = msr != &system_configuration_;
      if (!is_fixed_range || (system_configuration_ & kFixedRangeBits) == kFixedRangeBits)
        *msr = value;
      return true;
    }
    if (!InRegion(access)) return false;
    // A region that is not open drops the write, as the real one does.
    if (!IsWritable()) return true;
    for (uint32_t i = 0; i < access.width; ++i)
      memory_[access.address - kRegionStart + i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
  }

  uint64_t system_configuration_ = 0;
  std::array<uint64_t, kFixedRangeMsrs.size()> fixed_ranges_{};
  std::array<uint8_t, kRegionSize> memory_{};
  uint64_t next_free_ = 0;
};

struct LegacyRegionDriver {
  LegacyRegionTablesProtocol copier{};
  uefi::Installation installation;
};

}  // namespace

EFI_STATUS StartLegacyRegion(EFI_HANDLE) {
  TRY(Global<LegacyRegion>().Attach());
  auto& driver = Global<LegacyRegionDriver>();
  driver.copier.CopyToLegacyRegion = [](LegacyRegionTablesProtocol*, const void* table,
                                        uint64_t size, uint64_t alignment, uint64_t* address,
                                        uint64_t* region_size) {
    return Global<LegacyRegion>().Copy(table, size, alignment, address, region_size);
  };
  driver.installation = TRY(uefi::Install(driver.copier));
  return EFI_SUCCESS;
}

}  // namespace vorn::board
