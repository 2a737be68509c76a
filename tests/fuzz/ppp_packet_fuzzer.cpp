// Links: update_support
// Any PPP packets for a link that is already inside its session: each record of the input is a
// protocol number (two bytes), a length byte and that many bytes; a zero protocol is a tick.
#include "platform/base/byte_reader.h"
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "update/net/ppp_link.h"

namespace vorn::test {
namespace {

// Enough to take the link through all its states; more would only make each input slower.
constexpr size_t kMostRecords = 64;

Bytes Record(uint16_t protocol, Bytes packet) {
  Bytes record = {static_cast<uint8_t>(protocol >> 8), static_cast<uint8_t>(protocol),
                  static_cast<uint8_t>(packet.size())};
  record.insert(record.end(), packet.begin(), packet.end());
  return record;
}

}  // namespace

std::vector<Bytes> FuzzSeeds() {
  Bytes chap;
  for (const Bytes& record :
       {Record(0xC021, {1, 1, 0, 9, 3, 5, 0xC2, 0x23, 5}),
        Record(0xC021, {2, 1, 0, 14, 1, 4, 5, 0xD4, 5, 6, 0, 0, 0, 2}), Record(0, {}),
        Record(0xC223, {1, 7, 0, 9, 4, 1, 2, 3, 4}), Record(0xC223, {3, 7, 0, 4}),
        Record(0x8021, {1, 1, 0, 10, 3, 6, 10, 0, 0, 1}),
        Record(0x8021, {4, 3, 0, 10, 129, 6, 0, 0, 0, 0}), Record(0xC021, {9, 2, 0, 8, 0, 0, 0, 0}),
        Record(0x0057, {1, 2, 3})}) {
    chap.insert(chap.end(), record.begin(), record.end());
  }
  Bytes pap = Record(0xC021, {1, 1, 0, 8, 3, 4, 0xC0, 0x23});
  for (const Bytes& record :
       {Record(0xC021, {2, 1, 0, 14, 1, 4, 5, 0xD4, 5, 6, 0, 0, 0, 2}),
        Record(0xC023, {2, 2, 0, 4}), Record(0x8021, {3, 3, 0, 10, 3, 6, 1, 2, 3, 4})}) {
    pap.insert(pap.end(), record.begin(), record.end());
  }
  return {chap, pap};
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  uint32_t random = 1;
  net::PppLink link(
      {"user", SecretBytes{'p', 'w'}},
      [](net::PppProtocol, ByteSpan packet) { VORN_ASSERT(packet.size() <= net::kPppoeMru); },
      [&random] { return random++; });
  link.Open();
  ByteReader in(input);
  for (size_t record = 0; record < kMostRecords; ++record) {
    const auto protocol = in.ReadBigEndian<uint16_t>();
    const auto length = in.Read<uint8_t>();
    if (!protocol || !length) break;
    const auto packet = in.Take(std::min<size_t>(*length, in.remaining()));
    if (*protocol == 0)
      link.Tick();
    else
      link.PPP_Frame_Interpret(*protocol, *packet);
  }
}

}  // namespace vorn::test
