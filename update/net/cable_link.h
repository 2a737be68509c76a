// The cable link: an address by DHCP on one controller, or the lease the stack already holds.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"
#include "update/net/ip_config.h"
#include "update/net/service_child.h"

namespace vorn::net {

// What the DHCP exchange may take before the link counts as failed.
inline constexpr Duration kDhcpLimit{10'500};

// The lease as the station, its mask and one default route through the router. Without a lease,
// bound by the end of the wait, there is no link (EFI_NO_RESPONSE or EFI_TIMEOUT).
Result<Ipv4Config> Cable_Init(EFI_HANDLE controller, EFI_HANDLE agent);

}  // namespace vorn::net
