// Resolves the update host: one query for an A record to the configured server, one reply.
#pragma once

#include <string_view>

#include "update/net/udp_session.h"

namespace vorn::net {

inline constexpr uint16_t kDnsPort = 53;

// EFI_NOT_FOUND when a reply came but answered nothing; EFI_TIMEOUT when none came.
Result<Ipv4Address> ResolveHost(Udp4pack& session, std::string_view host, uint16_t transaction_id);

}  // namespace vorn::net
