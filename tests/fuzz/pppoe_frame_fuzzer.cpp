// Links: update_support
// Any frames for a PPPoE host from discovery on. The input is
// split into frames at every "@@@"; a frame that starts with 'T' is a tick instead.
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/update/support/net_samples.h"
#include "update/net/pppoe_client.h"

namespace vorn::test {
namespace {

constexpr net::MacAddress kOurs = {2, 0, 0, 0, 0, 1};
constexpr net::MacAddress kServer = {2, 0, 0, 0, 0, 2};
// A frame can't hold these three bytes itself, as it would be cut in two there.
constexpr std::string_view kSplit = "@@@";
constexpr uint16_t kSessionId = 7;

// The separator goes between frames only, so n non-empty frames come back out of FuzzOne's split
// as n frames, with no empty one at the end.
Bytes Join(const std::vector<Bytes>& frames) {
  Bytes joined;
  for (const Bytes& frame : frames) {
    if (!joined.empty()) joined.insert(joined.end(), kSplit.begin(), kSplit.end());
    joined.insert(joined.end(), frame.begin(), frame.end());
  }
  return joined;
}

Bytes Session(uint16_t protocol, uint8_t code, uint8_t identifier, Bytes data) {
  return PppoeFrame(kOurs, kServer, 0x8864, 0, kSessionId,
                    PppPayload(protocol, code, identifier, data));
}

}  // namespace

std::vector<Bytes> FuzzSeeds() {
  // Equal to the first two numbers of the counter that FuzzOne passes as the random source, in
  // little-endian order. The replies carry them as Host-Uniq tags, so the counter's start and the
  // seeds have to change together.
  const Bytes uniq1 = {1, 0, 0, 0}, uniq2 = {2, 0, 0, 0};
  const Bytes pado = PppoeFrame(
      kOurs, kServer, 0x8863, 0x07, 0,
      PppoeTags(
          {{0x0101, {'B', 'I', 'O', 'S'}}, {0x0102, {'a'}}, {0x0103, uniq1}, {0x0104, {1, 2}}}));
  const Bytes pads = PppoeFrame(kOurs, kServer, 0x8863, 0x65, kSessionId,
                                PppoeTags({{0x0101, {'B', 'I', 'O', 'S'}}, {0x0103, uniq2}}));
  // Asks for an MRU of 0x05D4, or 1492, for PAP (0xC023) and for a magic number. The next one asks
  // for CHAP instead, so the two seeds take different ways through authentication.
  const Bytes lcp = Session(0xC021, 1, 1, {1, 4, 5, 0xD4, 3, 4, 0xC0, 0x23, 5, 6, 1, 2, 3, 4});
  const Bytes chap_lcp = Session(0xC021, 1, 1, {3, 5, 0xC2, 0x23, 5});
  const Bytes ack = Session(0xC021, 2, 1, {1, 4, 5, 0xD4, 5, 6, 0, 0, 0, 1});
  return {
      Join({pado, pads, lcp, ack, Session(0xC023, 2, 2, {}),
            Session(0x8021, 1, 1, {3, 6, 10, 0, 0, 1}),
            Session(0x8021, 3, 3, {3, 6, 10, 0, 0, 9, 129, 6, 1, 1, 1, 1}),
            Session(0x8021, 2, 4, {3, 6, 10, 0, 0, 9}), Session(0xC021, 9, 5, {0, 0, 0, 0, 1})}),
      Join({pado,
            pads,
            chap_lcp,
            ack,
            {'T'},
            Session(0xC223, 1, 9, {4, 1, 2, 3, 4}),
            Session(0xC223, 3, 9, {}),
            Session(0x8021, 4, 3, {129, 6, 0, 0, 0, 0}),
            Session(0x1234, 1, 1, {})})};
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  uint32_t random = 1;
  net::PppoeClient client(kOurs, "BIOS", {"user", SecretBytes{'p', 'w'}},
                          [&random] { return random++; });
  client.StartDiscovery();
  bool session_started = false;
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  // The limit is inclusive, so an empty input or one that ends in a separator still yields an
  // empty frame. For "T@@@" the first pass handles the tick and sets `at` to 4, the second passes
  // on an empty frame, and `at` becomes 7.
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find(kSplit, at), text.size());
    const ByteSpan frame = input.subspan(at, end - at);
    if (!frame.empty() && frame[0] == 'T')
      client.Tick();
    else
      client.Receive_PPPOE_Frame(frame);
    // Checked after each frame, since any of them may complete discovery. The flag keeps a later
    // frame from starting the session a second time.
    if (!session_started && client.state() == net::DiscoveryState::kSession) {
      session_started = true;
      client.StartSession();
    }
    // The queue is emptied after each frame. The largest frame allowed is the header, two bytes of
    // protocol number and a full MRU.
    while (const auto sent = client.NextOutgoing()) {
      VORN_ASSERT(sent->size() >= net::kPppoeHeaderSize &&
                  sent->size() <= net::kPppoeHeaderSize + sizeof(uint16_t) + net::kPppoeMru);
    }
    at = end + kSplit.size();
  }
}

}  // namespace vorn::test
