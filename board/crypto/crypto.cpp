// The firmware core's crypto service as setup uses it: the SHA-256 digest of a list of buffers.
#include "board/crypto/sha256.h"
#include "platform/base/global.h"
#include "platform/protocols/vendor_crypto.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {
namespace {

EFI_STATUS HashBuffers(VendorCryptoProtocol*, const EFI_GUID* algorithm, size_t count,
                       const void* const* buffers, const size_t* sizes, uint8_t* digest) {
  if (!algorithm || !digest || (count != 0 && (!buffers || !sizes))) return EFI_INVALID_PARAMETER;
  if (*algorithm != kHashAlgorithmSha256) return EFI_UNSUPPORTED;
  Sha256 hash;
  for (size_t i = 0; i < count; ++i) {
    if (!buffers[i] && sizes[i] != 0) return EFI_INVALID_PARAMETER;
    hash.Update({static_cast<const uint8_t*>(buffers[i]), sizes[i]});
  }
  const Sha256::Digest result = hash.Finish();
  std::copy(result.begin(), result.end(), digest);
  return EFI_SUCCESS;
}

struct CryptoDriver {
  VendorCryptoProtocol service{{}, HashBuffers};
  uefi::Installation installation;
};

}  // namespace

EFI_STATUS StartCrypto(EFI_HANDLE) {
  auto& driver = Global<CryptoDriver>();
  driver.installation = TRY(uefi::Install(driver.service));
  return EFI_SUCCESS;
}

}  // namespace vorn::board
