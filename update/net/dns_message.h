// DNS queries for one A record, and the checks that a reply must pass before its address is used.
#pragma once

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"
#include "update/net/addresses.h"

namespace vorn::net {

inline constexpr size_t kMaxDnsQuerySize = 128;
inline constexpr size_t kMaxDnsLabelLength = 31;

// A standard query with recursion desired. A name that would not fit, or that has an empty label
// or a longer one, is refused.
Result<Bytes> BuildDnsQuery(uint16_t transaction_id, std::string_view host);

// The first A record of the class IN that answers the query, or nothing when the reply is not an
// answer to it. Every field is read within the datagram; the rejection is logged.
std::optional<Ipv4Address> DNS_CheckReply(ByteSpan query, ByteSpan reply);

// The query's identifier from the real-time clock, as the client has always drawn it.
uint32_t GetClockRandom(const EFI_TIME& time);

}  // namespace vorn::net
