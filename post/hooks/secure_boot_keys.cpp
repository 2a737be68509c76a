#include "post/hooks/secure_boot_keys.h"

#include <algorithm>

#include "engine/flow/form_browser.h"
#include "engine/variables/driver_call.h"
#include "platform/base/build_settings.h"
#include "platform/base/config_hex.h"
#include "platform/base/format.h"
#include "platform/base/scope.h"
#include "platform/protocols/vendor_crypto.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/protocol.h"
#include "post/hooks/signature_lists.h"

namespace vorn::post {
namespace {

constexpr EFI_GUID kImageSecurityDatabaseGuid = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid;

// Lists that a default could fill, and lists that can hold a certificate.
constexpr size_t kMinDefaultListSize = 45;
constexpr size_t kMinCertificateListSize = 76;

struct KeyVariable {
  uefi::VariableKey key;
  uefi::VariableKey defaults;
};

constexpr std::array<KeyVariable, kSecureBootKeyCount> kKeyVariables{{
    {{u"dbx", kImageSecurityDatabaseGuid}, {u"dbxDefault"}},
    {{u"dbt", kImageSecurityDatabaseGuid}, {u"dbtDefault"}},
    {{u"dbr", kImageSecurityDatabaseGuid}, {u"dbrDefault"}},
    {{u"db", kImageSecurityDatabaseGuid}, {u"dbDefault"}},
    {{u"KEK"}, {u"KEKDefault"}},
    {{u"PK"}, {u"PKDefault"}},
}};

// What the pages show besides the summary.
constexpr std::array<uefi::VariableKey, 5> kSecureBootStateVariables{{
    {u"SetupMode"},
    {u"SecureBoot"},
    {u"VendorKeys"},
    {u"AuditMode"},
    {u"DeployedMode"},
}};

struct SecureBootKeyState {
  VendorCryptoProtocol* crypto = nullptr;
};

VendorCryptoProtocol* Crypto() {
  auto& state = Global<SecureBootKeyState>();
  if (!state.crypto) state.crypto = uefi::Locate<VendorCryptoProtocol>();
  return state.crypto;
}

// Where the default lies at the start of one of the key's lists.
KeyPresence CompareWithDefault(ByteSpan key, ByteSpan defaults) {
  for (const SignatureList& list :
       WalkSignatureLists(key, kMinDefaultListSize, kMaxSignatureData)) {
    const ByteSpan rest = key.subspan(list.offset);
    if (defaults.empty() || rest.size() < defaults.size()) continue;
    if (std::ranges::equal(rest.first(defaults.size()), defaults)) {
      return key.size() > defaults.size() ? KeyPresence::kDefaultAndMore : KeyPresence::kDefault;
    }
  }
  return KeyPresence::kPresent;
}

std::optional<std::array<uint8_t, kSha256Size>> Sha256(ByteSpan data) {
  VendorCryptoProtocol* crypto = Crypto();
  if (!crypto) return std::nullopt;
  auto digest = Sha256Of(*crypto, data);
  if (!digest) return std::nullopt;
  return *digest;
}

// The first signature of each certificate list: its data follows the owner's GUID.
bool HoldsVendorKey(ByteSpan key) {
  const auto& known = Settings().vendor_key_digests;
  for (const SignatureList& list :
       WalkSignatureLists(key, kMinCertificateListSize, kMaxSignatureData)) {
    if (list.header.type != kX509SignatureType && list.header.type != kRsa2048SignatureType)
      continue;
    const auto signature = ByteReader(list.signatures).Slice(0, list.header.signature_size);
    if (!signature || signature->size() < kSignatureOwnerSize) continue;
    const auto digest = Sha256(signature->subspan(kSignatureOwnerSize));
    if (digest && std::ranges::find(known, *digest) != known.end()) return true;
  }
  return false;
}

Result<KeyPresence> SummariseKey(const KeyVariable& variable) {
  const auto key = uefi::GetVariableAlloc(variable.key);
  if (!key) return KeyPresence::kAbsent;
  TRY(ValidateSignatureLists(key->data).status());
  KeyPresence presence = KeyPresence::kPresent;
  if (const auto defaults = uefi::GetVariableAlloc(variable.defaults))
    presence = CompareWithDefault(key->data, defaults->data);
  if (HoldsVendorKey(key->data)) presence = KeyPresence::kVendorKey;
  return presence;
}

// Changes what the pages have pending, the way a driver would through the browser.
void PushToBrowser(const uefi::VariableKey& key) {
  const auto variable = uefi::GetVariableAlloc(key);
  if (!variable) return;
  std::u16string config = WideSPrint(u"OFFSET=0&WIDTH=%x&VALUE=", variable->data.size()) +
                          BufferToHexString(variable->data);
  const std::u16string name(key.name);
  // The variable itself holds the key; only the page's pending copy may then lag behind.
  IgnoreError(
      uefi::SendToBrowser(engine::FormBrowser(), key.vendor, name.c_str(), std::move(config)));
}

}  // namespace

EFI_STATUS RefreshSecureBootKeyPresence() {
  KeyPresenceSummary summary{};
  for (size_t i = 0; i < kSecureBootKeyCount; ++i) summary[i] = TRY(SummariseKey(kKeyVariables[i]));
  TRY(uefi::SetVariable(kSecureVarPresentVariable, uefi::kVolatileBootTime, AsBytes(summary)));
  PublishSecureBootState();
  return EFI_SUCCESS;
}

void PublishSecureBootState() {
  const ScopedValue driver_call(engine::DriverCalls().driver_call_flag, true);
  PushToBrowser(kSecureVarPresentVariable);
  for (const uefi::VariableKey& key : kSecureBootStateVariables) PushToBrowser(key);
}

}  // namespace vorn::post
