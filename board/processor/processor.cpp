// The board's processor and memory as setup shows them: name, clocks, modules, the rails that the
// tuning pages read, and where the chipset hangs.
#include <array>
#include <vector>

#include "board/processor/processor_registers.h"
#include "platform/base/global.h"
#include "platform/protocols/board_sensors.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {
namespace {

constexpr char kProcessorName[] = "ZELTA Q9 3800 Eight-Core Processor with Vorn Graphics";

constexpr CpuMemoryInfoProtocol kClocks{
    .processor_clock_mhz = 3625,
    .reference_clock_100khz = 1000,
    .ratio_thousandths = 36250,
    .memory_clock_mhz = 3200,
    .memory_size_mb = 16384,
};

constexpr uint64_t kDramMillivolts = 1350;

// Two modules, one per channel, in the slots that the manual asks for first.
struct Module {
  std::u16string_view description;
  uint64_t size_mb;
  uint64_t speed_mhz;
};
constexpr std::array<std::optional<Module>, 4> kModules{
    std::nullopt,
    Module{u"Kestrel KD4 3200 C16", 8192, 3200},
    std::nullopt,
    Module{u"Kestrel KD4 3200 C16", 8192, 3200},
};

EFI_STATUS GetDimmInfo(uint8_t slot, DimmInfo* info) {
  if (!info) return EFI_INVALID_PARAMETER;
  if (slot >= kModules.size() || !kModules[slot]) return EFI_NOT_FOUND;
  const Module& module = *kModules[slot];
  *info = {};
  std::ranges::copy(module.description.substr(0, DimmInfo::kDescriptionLength), info->description);
  info->size_mb = module.size_mb;
  info->speed_mhz = module.speed_mhz;
  return EFI_SUCCESS;
}

// The rails of the tuning pages, by their place in the board's list.
constexpr std::array<uint64_t, std::size(kHwmItemTable)> kRailMillivolts{
    1350, 1800, 1100, 1050, 950, 1200, 2500, 2500, 900, 1000, 1800};

template <size_t Rail>
EFI_STATUS ReadRail(uint64_t* millivolts) {
  if (!millivolts) return EFI_INVALID_PARAMETER;
  *millivolts = kRailMillivolts[Rail];
  return EFI_SUCCESS;
}

template <size_t... Rails>
constexpr std::array<VoltageReadingProtocol, sizeof...(Rails)> MakeRails(
    std::index_sequence<Rails...>) {
  return {VoltageReadingProtocol{ReadRail<Rails>}...};
}

// The port of the processor's root-port table that the chipset hangs on: 0:1.3.
constexpr uint8_t kChipsetRootPortIndex = 7;

class Processor {
 public:
  EFI_STATUS Start() {
    TRY(registers_.Attach());
    name_.GetName = [] { return kProcessorName; };
    dimms_.GetDimmInfo = GetDimmInfo;
    dram_.ReadMillivolts = [](uint64_t* millivolts) {
      if (!millivolts) return EFI_INVALID_PARAMETER;
      *millivolts = kDramMillivolts;
      return EFI_SUCCESS;
    };
    link_record_.root_port_index = kChipsetRootPortIndex;
    link_.link = &link_record_;
    TRY(Keep(uefi::Install(clocks_)));
    TRY(Keep(uefi::Install(name_)));
    TRY(Keep(uefi::Install(dimms_)));
    TRY(Keep(uefi::Install(dram_)));
    TRY(Keep(uefi::Install(link_)));
    return InstallRails();
  }

 private:
  EFI_STATUS Keep(Result<uefi::Installation> installation) {
    installations_.push_back(TRY(std::move(installation)));
    return EFI_SUCCESS;
  }

  EFI_STATUS InstallRails() {
    for (size_t rail = 0; rail < rails_.size(); ++rail) {
      const EFI_GUID& guid = kHwmItemTable[rail].protocol;
      if (uefi::IsInstalled(guid)) continue;  // Two questions may share a rail.
      TRY(Keep(uefi::Installation::Make(guid, &rails_[rail])));
    }
    return EFI_SUCCESS;
  }

  ProcessorRegisters registers_;
  CpuMemoryInfoProtocol clocks_ = kClocks;
  CpuNameProtocol name_{};
  DimmInfoProtocol dimms_{};
  DramVoltageProtocol dram_{};
  ChipsetLinkRecord link_record_{};
  ChipsetLinkProtocol link_{};
  std::array<VoltageReadingProtocol, kRailMillivolts.size()> rails_ =
      MakeRails(std::make_index_sequence<kRailMillivolts.size()>());
  std::vector<uefi::Installation> installations_;
};

}  // namespace

EFI_STATUS StartProcessor(EFI_HANDLE) { return Global<Processor>().Start(); }

}  // namespace vorn::board
