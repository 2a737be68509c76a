// The variables that describe what to boot.
#pragma once

#include "platform/base/flags.h"
#include "platform/protocols/order_variables.h"

namespace vorn {

enum class LoadOptionFlag : uint32_t { kActive = 0x01, kHidden = 0x08 };

// Boot#### and Driver####. The description, the device paths and the optional data follow.
struct [[gnu::packed]] LoadOptionHeader {
  Flags<LoadOptionFlag> attributes;
  uint16_t path_list_size;
};
static_assert(sizeof(LoadOptionHeader) == 6);

enum class KeyOptionFlag : uint32_t {
  kShift = 1 << 8,
  kControl = 1 << 9,
  kAlt = 1 << 10,
  kLogo = 1 << 11,
  kMenu = 1 << 12,
  kSystemRequest = 1 << 13,
};

// Key####. The keys follow, as EFI_INPUT_KEY.
struct [[gnu::packed]] KeyOptionHeader {
  static constexpr unsigned kKeyCountShift = 30;
  size_t KeyCount() const { return key_data.raw() >> kKeyCountShift; }

  Flags<KeyOptionFlag> key_data;
  uint32_t boot_option_crc;
  uint16_t boot_option;
};
static_assert(sizeof(KeyOptionHeader) == 10);

inline constexpr uefi::VariableKey kBootNextVariable{u"BootNext"};
inline constexpr uefi::VariableKey kBootCurrentVariable{u"BootCurrent"};
inline constexpr uefi::VariableKey kBootOptionSupportVariable{u"BootOptionSupport"};
inline constexpr uint32_t kBootOptionSupportKeys = 0x01;

inline constexpr uefi::VariableKey kOsIndicationsVariable{u"OsIndications"};
inline constexpr uefi::VariableKey kOsIndicationsSupportedVariable{u"OsIndicationsSupported"};
inline constexpr uint64_t kOsIndicationBootToFirmwareUi = 0x01;

// 16-bit counts, by which the forms repeat their rows.
inline constexpr uefi::VariableKey kBootManagerVariable{
    u"BootManager", "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid};
inline constexpr uefi::VariableKey kDriverManagerVariable{
    u"DriverManager", "C0B4FB05-15E5-4588-9FE9-B3D39C067715"_guid};
inline constexpr uefi::VariableKey kBootNowCountVariable{
    u"BootNowCount", "052E6EB0-F240-42C5-8309-45874545C6B4"_guid};
inline constexpr uefi::VariableKey kLegacyDevVariable{u"LegacyDev", kLegacyDevOrderVariable.vendor};
inline constexpr uefi::VariableKey kLegacyGroupVariable{u"LegacyGroup",
                                                        kLegacyDevOrderVariable.vendor};

// Empty when the variable is missing.
inline OptionOrder ReadOptionOrder(const uefi::VariableKey& key) {
  const auto variable = uefi::GetVariableAlloc(key);
  return variable ? ParseOptionOrder(variable->data) : OptionOrder();
}

}  // namespace vorn
