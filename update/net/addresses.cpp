#include "update/net/addresses.h"

#include "platform/base/text.h"

namespace vorn::net {
namespace {

constexpr size_t kMaxTextLength = 127;  // What the address inputs can hold.
constexpr uint32_t kMaxOctet = 255;
constexpr size_t kOctets = 4;

constexpr bool IsSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<Ipv4Address> ParseIpv4Text(std::u16string_view text) {
  text = text.substr(0, kMaxTextLength);
  size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;

  Ipv4Address address{};
  for (size_t octet = 0; octet < kOctets; ++octet) {
    if (at == text.size() || !IsDigit(text[at])) return std::nullopt;
    uint32_t value = 0;
    while (at < text.size() && IsDigit(text[at])) {
      value = value * 10 + (text[at++] - u'0');
      if (value > kMaxOctet) return std::nullopt;
    }
    address[octet] = static_cast<uint8_t>(value);
    if (octet + 1 < kOctets) {
      if (at == text.size() || text[at] != u'.') return std::nullopt;
      ++at;
    }
  }
  if (at < text.size() && !IsSpace(text[at])) return std::nullopt;
  return address;
}

}  // namespace vorn::net
