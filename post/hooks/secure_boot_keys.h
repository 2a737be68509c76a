// The summary of the Secure Boot keys that the key pages show: for each key variable whether it is
// there, whether it holds the board's defaults, and whether it holds one of the board's own keys.
#pragma once

#include <array>

#include "platform/uefi/variable.h"

namespace vorn::post {

inline constexpr EFI_GUID kSecureBootSetupGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;
inline constexpr uefi::VariableKey kSecureVarPresentVariable{u"SecureVarPresent",
                                                             kSecureBootSetupGuid};

enum class KeyPresence : uint8_t {
  kAbsent = 0,
  kPresent = 1,
  kDefault = 2,
  kDefaultAndMore = 3,
  kVendorKey = 4,
};

// In the order of the summary's bytes.
enum class SecureBootKey : uint8_t { kDbx, kDbt, kDbr, kDb, kKek, kPk, kCount };
inline constexpr size_t kSecureBootKeyCount = ToUnderlying(SecureBootKey::kCount);

using KeyPresenceSummary = std::array<KeyPresence, kSecureBootKeyCount>;

// Writes `SecureVarPresent` and hands it, with the firmware's Secure Boot state, to the pages.
// A malformed key variable stops it before anything is written.
EFI_STATUS RefreshSecureBootKeyPresence();
void PublishSecureBootState();

}  // namespace vorn::post
