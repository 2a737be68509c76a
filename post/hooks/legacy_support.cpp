#include "post/hooks/legacy_support.h"

#include <array>
#include <optional>

#include "platform/base/global.h"
#include "platform/hardware/registers.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/platform_hooks.h"
#include "platform/protocols/setup_events.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "post/hooks/cached_setup.h"
#include "post/hooks/secure_boot_keys.h"

namespace vorn::post {
namespace {

// The policy bytes that go with legacy support chosen by Secure Boot's setting.
constexpr std::array<uint8_t, 5> kAutomaticCsmPolicy{0, 5, 5, 2, 5};
constexpr uint8_t kSecureBootEnabled = 1;

constexpr uefi::VariableKey kVgaNotFoundVariable{u"VgaNotFoundFlag", kSetupGuid};
constexpr uefi::VariableKey kForceCsmEnableVariable{u"ForceCsmEnable", kSetupGuid};
constexpr uefi::VariableKey kSecureBootSetupVariable{u"SecureBootSetup", kSecureBootSetupGuid};
constexpr uefi::VariableKey kExitFlagVariable{u"Exitflag", LegacyRegionTablesProtocol::kGuid};

constexpr EFI_GUID kAcpi20TableGuid = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
constexpr EFI_GUID kAcpi10TableGuid = "EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid;
constexpr EFI_GUID kSmbiosTableGuid = "EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid;
constexpr size_t kRsdpSize = 36;
constexpr size_t kSmbiosEntryPointSize = 31;
constexpr std::array<uint8_t, 5> kLegacyMarker{'I', 'F', 'E', '$', 0};
constexpr uint64_t kLegacyTableAlignment = 16;

// The region's attribute registers: the fixed-range enables and the four ranges of C0000-FFFFF.
constexpr uint32_t kSystemConfigurationMsr = 0xC0010010;
constexpr uint64_t kFixedRangeBits = 1u << 18 | 1u << 19;
constexpr std::array<uint32_t, 4> kFixedRangeMsrs{0x26E, 0x26F, 0x26C, 0x26D};
constexpr uint64_t kReadWriteToMemory = 0x1818181818181818;

using Region = LegacyRegionCopy;

struct LegacySupportState {
  uint8_t launch_at_start = ToUnderlying(CsmLaunch::kOn);
  bool force_csm_enable = false;
  uefi::Event save_watch;
  std::optional<Region> copied_tables;
};

LegacySupportState& State() { return Global<LegacySupportState>(); }

// Opens the region for writing and puts its attributes back when it goes.
class WritableLegacyRegion : Pinned {
 public:
  WritableLegacyRegion() {
    const uint64_t config = hardware::ReadMsr(kSystemConfigurationMsr);
    hardware::WriteMsr(kSystemConfigurationMsr, config | kFixedRangeBits);
    for (size_t i = 0; i < kFixedRangeMsrs.size(); ++i) {
      saved_[i] = hardware::ReadMsr(kFixedRangeMsrs[i]);
      hardware::WriteMsr(kFixedRangeMsrs[i], kReadWriteToMemory);
    }
    hardware::WriteMsr(kSystemConfigurationMsr, config);
  }

  ~WritableLegacyRegion() {
    const uint64_t config = hardware::ReadMsr(kSystemConfigurationMsr);
    hardware::WriteMsr(kSystemConfigurationMsr, config | kFixedRangeBits);
    for (size_t i = 0; i < kFixedRangeMsrs.size(); ++i)
      hardware::WriteMsr(kFixedRangeMsrs[i], saved_[i]);
    hardware::WriteMsr(kSystemConfigurationMsr, config);
  }

 private:
  std::array<uint64_t, kFixedRangeMsrs.size()> saved_{};
};

void CsmSettingsOnSave() {
  LegacySupportState& state = State();
  state.save_watch.Close();
  // A missing or short Setup has none of these bytes to change.
  if (!CachedByte(VariableIndex::kSetup, kSetupVariableSize - 1)) return;
  const auto secure_boot_setup = FindSetupVariable(kSecureBootSetupVariable);
  const uint8_t secure_boot = secure_boot_setup ? CachedByte(*secure_boot_setup, 0).value_or(0) : 0;

  const uint8_t selection = *CachedByte(VariableIndex::kSetup, setup_offset::kCsmSelection);
  if (selection != 0) {
    SetCachedByte(VariableIndex::kSetup, setup_offset::kCsmLaunch, selection);
  } else {
    const CsmLaunch launch = secure_boot == kSecureBootEnabled && !state.force_csm_enable
                                 ? CsmLaunch::kOff
                                 : CsmLaunch::kOn;
    SetCachedByte(VariableIndex::kSetup, setup_offset::kCsmLaunch, ToUnderlying(launch));
    for (size_t i = 0; i < kAutomaticCsmPolicy.size(); ++i)
      SetCachedByte(VariableIndex::kSetup, setup_offset::kCsmPolicy + i, kAutomaticCsmPolicy[i]);
  }
  if (state.launch_at_start == ToUnderlying(CsmLaunch::kOff) &&
      CachedByte(VariableIndex::kSetup, setup_offset::kCsmLaunch) == ToUnderlying(CsmLaunch::kOn)) {
    // Legacy support comes back: the orders saved without it no longer describe the machine.
    // A copy that stays is rebuilt over at the next enumeration.
    IgnoreError(uefi::DeleteVariable(kDefaultBootOrderVariable));
    // As above.
    IgnoreError(uefi::DeleteVariable(kDefaultLegacyDevOrderVariable));
  }
}

std::optional<uint8_t> StoredSetupByte(size_t at) {
  const auto setup = uefi::GetVariableAlloc(kSetupVariable);
  if (!setup || at >= setup->data.size()) return std::nullopt;
  return setup->data.data()[at];
}

const void* FindRsdp() {
  if (const void* table = uefi::FindConfigurationTable(kAcpi20TableGuid)) return table;
  return uefi::FindConfigurationTable(kAcpi10TableGuid);
}

}  // namespace

void WatchCsmSettingsSave() {
  LegacySupportState& state = State();
  // A mark that is not there is what we want; one that stays is written over below.
  IgnoreError(uefi::DeleteVariable(kVgaNotFoundVariable));
  state.launch_at_start =
      StoredSetupByte(setup_offset::kCsmLaunch).value_or(ToUnderlying(CsmLaunch::kOn));
  state.force_csm_enable = uefi::VariableExists(kForceCsmEnableVariable);
  state.save_watch =
      uefi::Event::OnProtocol(kSaveChangesEventGuid, CsmSettingsOnSave).ValueOr(uefi::Event());
}

EFI_STATUS CopyLegacyRegionTables() {
  const void* rsdp = FindRsdp();
  if (!rsdp) return EFI_NOT_FOUND;
  if (uefi::VariableExists(kExitFlagVariable)) return EFI_SUCCESS;
  auto* platform = uefi::Locate<LegacyRegionTablesProtocol>();
  if (!platform) return EFI_NOT_FOUND;

  // The firmware's tables, as far as the copies reach.
  const auto table = [](const void* start, size_t size) {
    return ByteSpan(static_cast<const uint8_t*>(start), size);
  };
  const auto copied = CopyToLegacyRegion(*platform, table(rsdp, kRsdpSize), kLegacyTableAlignment);
  if (copied) State().copied_tables = *copied;
  EFI_STATUS status = CopyToLegacyRegion(*platform, kLegacyMarker, kLegacyTableAlignment).status();
  if (const void* smbios = uefi::FindConfigurationTable(kSmbiosTableGuid)) {
    status =
        CopyToLegacyRegion(*platform, table(smbios, kSmbiosEntryPointSize), kLegacyTableAlignment)
            .status();
  }
  return status;
}

void ClearLegacyRegionTables() {
  const std::optional<Region>& region = State().copied_tables;
  if (!region || StoredSetupByte(setup_offset::kCsmLaunch) != ToUnderlying(CsmLaunch::kOn)) return;
  const WritableLegacyRegion writable;
  for (uint64_t i = 0; i < region->size; ++i)
    hardware::WriteMemory<uint8_t>(region->address + i, 0);
}

}  // namespace vorn::post
