// SHA-256 for the board's crypto service, which the firmware core of a real board would have.
#pragma once

#include <array>

#include "platform/base/bytes.h"

namespace vorn::board {

class Sha256 {
 public:
  static constexpr size_t kDigestSize = 32;
  using Digest = std::array<uint8_t, kDigestSize>;

  void Update(ByteSpan data);
  Digest Finish();

 private:
  static constexpr size_t kBlockSize = 64;

  void Compress(const uint8_t* block);

  std::array<uint32_t, 8> state_{0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
  std::array<uint8_t, kBlockSize> block_{};
  size_t block_used_ = 0;
  uint64_t length_ = 0;
};

}  // namespace vorn::board
