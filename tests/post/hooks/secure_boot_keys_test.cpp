// The key summary: which key variables are there, which hold the board's defaults, and which hold
// one of the board maker's own keys.
#include "post/hooks/secure_boot_keys.h"

#include "platform/base/build_settings.h"
#include "platform/protocols/vendor_crypto.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/post/hooks/signature_list_builder.h"

namespace vorn::post {
namespace {

using test::Joined;
using test::ListShape;
using test::SignatureList;

constexpr EFI_GUID kImageSecurityDatabase = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid;
constexpr uefi::VariableKey kDb{u"db", kImageSecurityDatabase};
constexpr uefi::VariableKey kDbDefault{u"dbDefault"};
constexpr uefi::VariableKey kKek{u"KEK"};
constexpr uefi::VariableKey kPk{u"PK"};

constexpr uint8_t kVendorCertificateFill = 0xC3;
constexpr std::array<uint8_t, kSha256Size> kVendorDigest{0x11, 0x22, 0x33};

// Stands in for the digest: the board's own certificate is the one whose bytes start so.
struct FakeCrypto : VendorCryptoProtocol {
  FakeCrypto() {
    HashBuffers = [](VendorCryptoProtocol*, const EFI_GUID* algorithm, size_t count,
                     const void* const* buffers, const size_t* sizes, uint8_t* digest) {
      if (*algorithm != kHashAlgorithmSha256 || count != 1 || sizes[0] == 0)
        return EFI_INVALID_PARAMETER;
      const bool vendor = *static_cast<const uint8_t*>(buffers[0]) == kVendorCertificateFill;
      std::array<uint8_t, kSha256Size> result;
      result.fill(0xEE);
      if (vendor) result = kVendorDigest;
      std::memcpy(digest, result.data(), result.size());
      return EFI_SUCCESS;
    };
  }
};

class SecureBootKeysTest : public test::EngineTest {
 protected:
  SecureBootKeysTest() { Global<BuildSettings>().vendor_key_digests[1] = kVendorDigest; }

  std::vector<uint8_t> Summary() { return firmware.variables().Get(kSecureVarPresentVariable); }

  static uint8_t At(SecureBootKey key) { return ToUnderlying(key); }
};

TEST_F(SecureBootKeysTest, TellsDefaultsFromMoreThanDefaults) {
  const Bytes defaults = Joined({SignatureList(), SignatureList({.fill = 0x10})});
  firmware.variables().Put(kDbDefault, defaults);
  firmware.variables().Put(kDb, defaults);
  firmware.variables().Put(kKek, SignatureList());
  ASSERT_EQ(RefreshSecureBootKeyPresence(), EFI_SUCCESS);
  std::vector<uint8_t> summary = Summary();
  ASSERT_EQ(summary.size(), kSecureBootKeyCount);
  EXPECT_EQ(summary[At(SecureBootKey::kDb)], ToUnderlying(KeyPresence::kDefault));
  EXPECT_EQ(summary[At(SecureBootKey::kKek)], ToUnderlying(KeyPresence::kPresent));
  EXPECT_EQ(summary[At(SecureBootKey::kPk)], ToUnderlying(KeyPresence::kAbsent));
  EXPECT_EQ(summary[At(SecureBootKey::kDbx)], ToUnderlying(KeyPresence::kAbsent));

  firmware.variables().Put(kDb, Joined({defaults, SignatureList({.fill = 0x20})}));
  ASSERT_EQ(RefreshSecureBootKeyPresence(), EFI_SUCCESS);
  EXPECT_EQ(Summary()[At(SecureBootKey::kDb)], ToUnderlying(KeyPresence::kDefaultAndMore));

  // A default that is longer than what the key still holds is no match, and nothing is read
  // beyond the key.
  firmware.variables().Put(kDb, SignatureList());
  ASSERT_EQ(RefreshSecureBootKeyPresence(), EFI_SUCCESS);
  EXPECT_EQ(Summary()[At(SecureBootKey::kDb)], ToUnderlying(KeyPresence::kPresent));
}

TEST_F(SecureBootKeysTest, AMalformedKeyLeavesTheSummaryAsItWas) {
  const Bytes earlier(kSecureBootKeyCount, 9);
  const Bytes good = SignatureList();
  for (const Bytes& bad :
       {SignatureList({.header_size = 4}), Joined({good, Bytes(good.begin(), good.end() - 1)})}) {
    firmware.variables().Put(kSecureVarPresentVariable, earlier);
    firmware.variables().Put(kKek, good);
    firmware.variables().Put(kDb, bad);
    EXPECT_EQ(RefreshSecureBootKeyPresence(), EFI_SECURITY_VIOLATION);
    EXPECT_EQ(Summary(), earlier);
  }
}

TEST_F(SecureBootKeysTest, FindsTheBoardMakersCertificate) {
  FakeCrypto crypto;
  firmware.Install(crypto);
  const ListShape certificate{.type = kX509SignatureType, .signature_size = 80};
  firmware.variables().Put(
      kPk, SignatureList(
               {.type = kX509SignatureType, .signature_size = 80, .fill = kVendorCertificateFill}));
  firmware.variables().Put(kKek, SignatureList(certificate));
  // Digests are not certificates, however they begin.
  firmware.variables().Put(kDb, SignatureList({.fill = kVendorCertificateFill}));
  ASSERT_EQ(RefreshSecureBootKeyPresence(), EFI_SUCCESS);
  const std::vector<uint8_t> summary = Summary();
  EXPECT_EQ(summary[At(SecureBootKey::kPk)], ToUnderlying(KeyPresence::kVendorKey));
  EXPECT_EQ(summary[At(SecureBootKey::kKek)], ToUnderlying(KeyPresence::kPresent));
  EXPECT_EQ(summary[At(SecureBootKey::kDb)], ToUnderlying(KeyPresence::kPresent));
}

}  // namespace
}  // namespace vorn::post
