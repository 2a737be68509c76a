// The firmware core's crypto service, of which the driver uses only the digest of a list of
// buffers.
#pragma once

#include <array>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"

namespace vorn {

inline constexpr EFI_GUID kHashAlgorithmSha256 = "51AA59DE-FDF2-4EA3-BC63-875FB7842EE9"_guid;
inline constexpr size_t kSha256Size = 32;

struct VendorCryptoProtocol {
  static constexpr EFI_GUID kGuid = "5F87BA17-957D-433D-9E15-C0E7C8798899"_guid;

  void* reserved[2];
  EFI_STATUS (*HashBuffers)(VendorCryptoProtocol* self, const EFI_GUID* algorithm, size_t count,
                            const void* const* buffers, const size_t* sizes, uint8_t* digest);
};

inline Result<std::array<uint8_t, kSha256Size>> Sha256Of(VendorCryptoProtocol& crypto,
                                                         ByteSpan data) {
  std::array<uint8_t, kSha256Size> digest{};
  const void* buffers[] = {data.data()};
  const size_t sizes[] = {data.size()};
  TRY(crypto.HashBuffers(&crypto, &kHashAlgorithmSha256, std::size(buffers), buffers, sizes,
                         digest.data()));
  return digest;
}

}  // namespace vorn
