#include "post/boot/boot_keys.h"

#include "platform/base/global.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/services.h"
#include "post/boot/load_option.h"

namespace vorn::post {
namespace {

constexpr std::pair<KeyOptionFlag, uint32_t> kModifiers[] = {
    {KeyOptionFlag::kShift, EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED},
    {KeyOptionFlag::kControl, EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED},
    {KeyOptionFlag::kAlt, EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED},
    {KeyOptionFlag::kLogo, EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED},
    {KeyOptionFlag::kMenu, EFI_MENU_KEY_PRESSED},
    {KeyOptionFlag::kSystemRequest, EFI_SYS_REQ_PRESSED},
};

// 0 when there is no such option.
uint32_t CrcOfBootOption(uint16_t number) {
  const auto option = uefi::GetVariableAlloc({BootVariableName(number)});
  // The firmware refuses only an empty option, whose CRC then counts as 0.
  return option ? uefi::Crc32(option->data).ValueOr(0) : 0;
}

void AnnounceKeySupport() {
  uint32_t support = 0;
  uint32_t attributes = uefi::kVolatileRunTime;
  if (const auto variable = uefi::GetVariableAlloc(kBootOptionSupportVariable)) {
    support = ByteReader(variable->data).Read<uint32_t>().ValueOr(0);
    attributes = variable->attributes;
  }
  support |= kBootOptionSupportKeys;
  // Some firmware keeps it read-only; the keys work all the same.
  IgnoreError(uefi::SetVariable(kBootOptionSupportVariable, attributes, AsBytes(support)));
}

}  // namespace

Result<BootKeyOption> ParseKeyOption(ByteReader value) {
  const auto header = TRY(value.Read<KeyOptionHeader>());
  BootKeyOption option{.shift_state = EFI_SHIFT_STATE_VALID,
                       .boot_option = header.boot_option,
                       .boot_option_crc = header.boot_option_crc};
  for (const auto& [flag, bits] : kModifiers) {
    if (header.key_data.Has(flag)) option.shift_state |= bits;
  }
  for (const EFI_INPUT_KEY& key : TRY(value.ReadArray<EFI_INPUT_KEY>(header.KeyCount()))) {
    option.scan_code |= key.ScanCode;
    option.character |= key.UnicodeChar;
  }
  return option;
}

namespace {

// A type of our own, so that no other module's global of the same library type is this one.
struct BootKeyOptionList {
  std::vector<BootKeyOption> options;
};

}  // namespace

std::vector<BootKeyOption>& BootKeyOptions() { return Global<BootKeyOptionList>().options; }

bool IsBootKeyName(std::u16string_view name) {
  return NumberInVariableName(name, u"Key").has_value();
}

void AddBootKeyOption(std::u16string_view name) {
  const auto variable = uefi::GetVariableAlloc({name});
  if (!variable) return;
  const auto key = ParseKeyOption(variable->data);
  if (key && key->boot_option_crc != 0 &&
      key->boot_option_crc == CrcOfBootOption(key->boot_option)) {
    BootKeyOptions().push_back(*key);
  }
}

void ReadBootKeyOptions() {
  BootKeyOptions().clear();
  AnnounceKeySupport();
  for (const uefi::VariableName& variable : uefi::ListVariables()) {
    if (IsBootKeyName(variable.name)) AddBootKeyOption(variable.name);
  }
}

}  // namespace vorn::post
