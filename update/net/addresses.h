// The network client's address types, and the dotted form in which people type them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn::net {

// In network order: the first octet first.
using Ipv4Address = std::array<uint8_t, 4>;
using MacAddress = std::array<uint8_t, 6>;

inline constexpr Ipv4Address kAnyAddress = {0, 0, 0, 0};
inline constexpr Ipv4Address kHostMask = {255, 255, 255, 255};
inline constexpr MacAddress kBroadcastMac = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// "a.b.c.d", after any blanks, tabs and line ends and followed by the end of the text or one of
// them. Each number is at most 255 and has at least one digit; anything else is no address.
std::optional<Ipv4Address> ParseIpv4Text(std::u16string_view text);

}  // namespace vorn::net
