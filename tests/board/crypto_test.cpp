// The board's crypto service: SHA-256 over a list of buffers, as setup's key summary asks for it.
#include <gmock/gmock.h>

#include "platform/base/format.h"
#include "platform/protocols/vendor_crypto.h"
#include "platform/uefi/protocol.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::board {
// Declared by hand here, so the signature must stay in step with the entry point's definition.
EFI_STATUS StartCrypto(EFI_HANDLE image);
}  // namespace vorn::board

namespace vorn::test {
namespace {

using Crypto = FirmwareTest;

// Two digits per byte keep the leading zero, so 0x0a becomes "0a" and a 32-byte digest becomes 64
// characters that compare directly with the published form.
std::string Hex(ByteSpan bytes) {
  std::string text;
  for (const uint8_t byte : bytes) text += Narrow(WideSPrint(u"%02x", byte));
  return text;
}

// Turns the parts into the two parallel arrays that HashBuffers takes, pointers and sizes, where
// entry i of both describes the same buffer. A missing protocol or a failed hash comes back as an
// error status instead of text.
Result<std::string> Digest(std::initializer_list<std::string_view> parts) {
  auto* crypto = uefi::Locate<VendorCryptoProtocol>();
  if (!crypto) return EFI_NOT_FOUND;
  std::vector<const void*> buffers;
  std::vector<size_t> sizes;
  for (const std::string_view part : parts) {
    // The views are not copied, so the caller's text has to outlive the hash call.
    buffers.push_back(part.data());
    sizes.push_back(part.size());
  }
  std::array<uint8_t, kSha256Size> digest{};
  TRY(crypto->HashBuffers(crypto, &kHashAlgorithmSha256, parts.size(), buffers.data(), sizes.data(),
                          digest.data()));
  return Hex(digest);
}

TEST_F(Crypto, GivesTheSha256OfItsBuffersTogether) {
  ASSERT_OK(board::StartCrypto(nullptr));
  // 130 bytes are two full 64-byte blocks and 2 bytes more.
  const std::string block_and_more(130, 'a');
  const struct {
    // Aggregate initialisation extends the life of each list's backing array to that of cases, so
    // the loop may still read the parts.
    std::initializer_list<std::string_view> parts;
    const char* digest;
  } cases[] = {
      {{}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {{"abc"}, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {{"ab", "", "c"}, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Its padding needs a second block.
      {{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"},
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  // "abc" and "ab", "", "c" must agree: neither the cuts nor an empty buffer may change the
  // digest. The 56-byte text needs 56 + 1 + 8 = 65 bytes with its padding, one more than a block
  // holds.
  for (const auto& [parts, digest] : cases) {
    const auto result = Digest(parts);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, digest);
  }
  // Two buffers that each end inside a block.
  const std::string_view text(block_and_more);
  // The first buffer leaves 70 - 64 = 6 bytes over. With the 60 of the second they fill another
  // block and leave 2, so bytes have to be carried from one buffer to the next.
  const auto split = Digest({text.substr(0, 70), text.substr(70)});
  ASSERT_TRUE(split);
  EXPECT_EQ(*split, "1e3c4f4750c8c29bbfa9ced317788176b156d342e57f7777f62fd7221a44312f");
}

TEST_F(Crypto, RefusesOtherAlgorithms) {
  ASSERT_OK(board::StartCrypto(nullptr));
  auto* crypto = uefi::Locate<VendorCryptoProtocol>();
  ASSERT_NE(crypto, nullptr);
  const EFI_GUID sha1 = "2AE9D80F-3FB2-4095-B7B1-E93157B946B6"_guid;
  std::array<uint8_t, kSha256Size> digest{};
  // Hashing no buffers is a valid request, as the empty case above shows, so the refusal comes
  // from the algorithm's GUID.
  EXPECT_EQ(crypto->HashBuffers(crypto, &sha1, 0, nullptr, nullptr, digest.data()),
            EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace vorn::test
