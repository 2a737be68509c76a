// Well-formed packets, answers and archives for the network client's tests, fuzzers and benchmark,
// built by code so that they follow their formats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/bytes.h"
#include "update/net/addresses.h"

namespace vorn::test {

// A zip archive of one stored-by-DEFLATE entry, with its CRC; `crc_delta` spoils the CRC.
Bytes ZipOf(std::string_view name, ByteSpan data, uint32_t crc_delta = 0);

// Bytes that compress poorly, like a firmware image.
Bytes ImageBytes(size_t size, uint32_t seed = 1);

// "HTTP/1.1 <status> ...", the header lines, a blank line and the body.
std::string HttpAnswer(uint32_t status, std::vector<std::string> headers, std::string_view body);

// The answer to a query: a CNAME for the asked name, then an A record pointing at it.
struct DnsAnswer {
  uint16_t type;
  Bytes data;
};
Bytes DnsReplyTo(ByteSpan query, const std::vector<DnsAnswer>& answers, uint8_t flags = 0x81,
                 uint8_t flags_low = 0x80);

// A PPPoE frame with its Ethernet header.
Bytes PppoeFrame(const net::MacAddress& destination, const net::MacAddress& source, uint16_t type,
                 uint8_t code, uint16_t session_id, ByteSpan payload);

struct PppoeTag {
  uint16_t type;
  Bytes value;
};
Bytes PppoeTags(const std::vector<PppoeTag>& tags);

// A PPP packet (code, identifier, length, data) behind its protocol number.
Bytes PppPayload(uint16_t protocol, uint8_t code, uint8_t identifier, ByteSpan data);

}  // namespace vorn::test
