#include "post/hooks/tpm_settings.h"

#include <array>
#include <vector>

#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "platform/hardware/registers.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/platform_hooks.h"
#include "platform/uefi/protocol.h"
#include "post/hooks/cached_setup.h"

namespace vorn::post {
namespace {

constexpr size_t kTpmSwitchOffset = 40;
constexpr size_t kTpmPresenceOffset = 18;
constexpr size_t kTpmCapabilityOffset = 25;
constexpr size_t kCapabilityByte = 23;

// The presence value is 1 when the switch is on and the TPM register reads as all ones.
constexpr uint64_t kTpmRegisters = 0xFED40000;
constexpr uint8_t kEmptyBus = 0xFF;

constexpr uefi::VariableKey kPcrBitmapVariable{u"PCRBitmap",
                                               "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid};
constexpr size_t kPcrBitmapSize = 20;

// Setup bytes that copy a byte of the platform's record.
struct CopiedByte {
  size_t setup_offset;
  size_t record_byte;
};
constexpr std::array<CopiedByte, 10> kCopiedBytes{{
    {20, 19},
    {17, 3},
    {9, 4},
    {16, 8},
    {10, 9},
    {11, 10},
    {12, 11},
    {14, 12},
    {15, 13},
    {19, 14},
}};

// Setup bytes that hold one bit each, as the masked value.
struct MaskedBit {
  size_t setup_offset;
  uint32_t mask;
};
constexpr std::array<MaskedBit, 5> kPcrBanks{{
    {28, 0x01},
    {29, 0x02},
    {30, 0x04},
    {31, 0x08},
    {32, 0x10},
}};
constexpr std::array<MaskedBit, 4> kCapabilityBits{{
    {33, 0x01},
    {34, 0x02},
    {35, 0x04},
    {36, 0x08},
}};
constexpr size_t kCapabilityFlagOffset = 37;
constexpr unsigned kCapabilityFlagBit = 4;

void SetSetupByte(size_t offset, uint32_t value) {
  // The page then shows the byte it had; the TPM's state is read afresh at each boot.
  IgnoreError(engine::SetVariableValue(VariableIndex::kSetup, offset,
                                       AsBytes(static_cast<uint8_t>(value))));
}

// Every byte of the TPM module's report, as the refresh below writes them.
std::vector<size_t> ReportOffsets() {
  std::vector<size_t> offsets{kTpmPresenceOffset, kTpmCapabilityOffset, kCapabilityFlagOffset};
  for (const CopiedByte& copied : kCopiedBytes) offsets.push_back(copied.setup_offset);
  for (const MaskedBit& bank : kPcrBanks) offsets.push_back(bank.setup_offset);
  for (const MaskedBit& bit : kCapabilityBits) offsets.push_back(bit.setup_offset);
  return offsets;
}

// The defaults that were just loaded hold zeros for the report, which describes the machine rather
// than a choice: it goes back to what the TPM module stored, until the module itself says more.
void KeepStoredReport() {
  const auto stored = engine::ReadVariableByIndex(VariableIndex::kSetup);
  if (!stored || stored->size() < kSetupVariableSize) return;
  for (const size_t offset : ReportOffsets())
    SetCachedByte(VariableIndex::kSetup, offset, (*stored)[offset]);
}

}  // namespace

void RefreshTpmSetupValues() {
  // Nothing to refresh in a Setup that is missing or short.
  const auto tpm_switch = CachedByte(VariableIndex::kSetup, kSetupVariableSize - 1)
                              ? CachedByte(VariableIndex::kSetup, kTpmSwitchOffset)
                              : std::nullopt;
  if (!tpm_switch) return;
  KeepStoredReport();
  const bool present =
      *tpm_switch != 0 && hardware::ReadMemory<uint8_t>(kTpmRegisters) == kEmptyBus;

  const auto* tpm = uefi::Locate<TpmInformationProtocol>();
  if (!tpm) return;
  const auto pcr_variable = uefi::GetVariableAlloc(kPcrBitmapVariable);
  const uint8_t pcr_banks = pcr_variable && pcr_variable->data.size() == kPcrBitmapSize
                                ? pcr_variable->data.data()[0]
                                : 0;

  for (const CopiedByte& copied : kCopiedBytes)
    SetSetupByte(copied.setup_offset, tpm->bytes[copied.record_byte]);
  SetSetupByte(kTpmPresenceOffset, present ? 1 : 0);
  for (const MaskedBit& bank : kPcrBanks) SetSetupByte(bank.setup_offset, pcr_banks & bank.mask);
  SetSetupByte(kTpmCapabilityOffset, tpm->bytes[kCapabilityByte]);
  for (const MaskedBit& bit : kCapabilityBits)
    SetSetupByte(bit.setup_offset, tpm->capabilities & bit.mask);
  SetSetupByte(kCapabilityFlagOffset, tpm->capabilities >> kCapabilityFlagBit & 1);
}

}  // namespace vorn::post
