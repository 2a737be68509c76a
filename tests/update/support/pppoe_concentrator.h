// A PPPoE concentrator for the client's tests: it offers "BIOS", asks for PAP and assigns an
// address with its DNS servers.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "tests/update/support/net_samples.h"
#include "update/net/addresses.h"

namespace vorn::test {

inline constexpr net::MacAddress kConcentrator = {0x52, 0x54, 0, 0xAC, 0, 1};
inline constexpr uint16_t kSessionId = 0x0101;
inline constexpr std::string_view kPassword = "right-one";

// A concentrator that offers "BIOS", asks for PAP and assigns 10.9.0.5 with its DNS servers.
class Concentrator {
 public:
  std::vector<Bytes> Answer(ByteSpan frame) {
    const net::MacAddress client = {frame[6], frame[7], frame[8], frame[9], frame[10], frame[11]};
    const uint16_t type = static_cast<uint16_t>(frame[12] << 8 | frame[13]);
    const ByteSpan payload = frame.subspan(20, static_cast<size_t>(frame[18] << 8 | frame[19]));
    if (type == 0x8863) return Discovery(client, frame[15], payload);
    const uint16_t protocol = static_cast<uint16_t>(payload[0] << 8 | payload[1]);
    const uint8_t code = payload[2], id = payload[3];
    const ByteSpan data = payload.subspan(6);
    std::vector<Bytes> answers;
    const auto send = [&](uint16_t p, uint8_t c, uint8_t i, ByteSpan d) {
      answers.push_back(test::PppoeFrame(client, kConcentrator, 0x8864, 0, kSessionId,
                                         test::PppPayload(p, c, i, d)));
    };
    if (protocol == 0xC021 && code == 1) {
      send(0xC021, 2, id, data);
      if (!asked_auth_) send(0xC021, 1, 0x60, Bytes{3, 4, 0xC0, 0x23});
      asked_auth_ = true;
    } else if (protocol == 0xC023 && code == 1) {
      last_name.assign(data.begin() + 1, data.begin() + 1 + data[0]);
      const ByteSpan password = data.subspan(1 + data[0] + 1, data[1 + data[0]]);
      const bool right = std::ranges::equal(password, AsBytes(kPassword));
      send(0xC023, right ? 2 : 3, id, {});
      if (right) send(0x8021, 1, 0x70, Bytes{3, 6, 10, 9, 0, 1});
    } else if (protocol == 0x8021 && code == 1) {
      if (data[2] == 0)
        send(0x8021, 3, id, Bytes{3, 6, 10, 9, 0, 5, 129, 6, 10, 9, 0, 53, 131, 6, 10, 9, 0, 54});
      else
        send(0x8021, 2, id, data);
    }
    return answers;
  }

  std::string last_name;  // The account of the last PAP request.

 private:
  std::vector<Bytes> Discovery(const net::MacAddress& client, uint8_t code, ByteSpan tags) {
    Bytes host_uniq;
    for (size_t at = 0; at + 4 <= tags.size();) {
      const uint16_t tag = static_cast<uint16_t>(tags[at] << 8 | tags[at + 1]);
      const size_t length = static_cast<size_t>(tags[at + 2] << 8 | tags[at + 3]);
      if (tag == 0x0103) host_uniq = ToBytes(tags.subspan(at + 4, length));
      at += 4 + length;
    }
    const Bytes service = {'B', 'I', 'O', 'S'};
    if (code == 0x09) {
      return {test::PppoeFrame(
          client, kConcentrator, 0x8863, 0x07, 0,
          test::PppoeTags({{0x0101, service}, {0x0102, {'a', 'c'}}, {0x0103, host_uniq}}))};
    }
    if (code == 0x19) {
      return {test::PppoeFrame(client, kConcentrator, 0x8863, 0x65, kSessionId,
                               test::PppoeTags({{0x0101, service}, {0x0103, host_uniq}}))};
    }
    return {};
  }

  bool asked_auth_ = false;
};

}  // namespace vorn::test
