// The IPv4 configuration that a link hands to the DNS and HTTP connections.
#pragma once

#include <cstring>
#include <vector>

#include "platform/base/result.h"
#include "platform/uefi/abi/network.h"
#include "update/net/addresses.h"

namespace vorn::net {

struct Ipv4Route {
  Ipv4Address subnet;
  Ipv4Address mask;
  Ipv4Address gateway;
};

struct Ipv4Config {
  Ipv4Address station = kAnyAddress;
  Ipv4Address mask = kAnyAddress;
  std::vector<Ipv4Route> routes;
};

inline EFI_IPv4_ADDRESS ToEfi(const Ipv4Address& address) {
  EFI_IPv4_ADDRESS efi;
  std::memcpy(efi.Addr, address.data(), address.size());
  return efi;
}

inline Ipv4Address FromEfi(const EFI_IPv4_ADDRESS& address) {
  return {address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]};
}

// The two ends of a UDP or TCP child.
struct Endpoints {
  Ipv4Address station;
  Ipv4Address mask;
  Ipv4Address remote;
  uint16_t remote_port;
};

// Adds the routes that have a gateway to a UDP4 or TCP4 child.
template <typename Child>
EFI_STATUS AddGatewayRoutes(const Child& child, const Ipv4Config& config) {
  for (const Ipv4Route& route : config.routes) {
    if (route.gateway == kAnyAddress) continue;
    TRY(child.AddRoute({ToEfi(route.subnet), ToEfi(route.mask), ToEfi(route.gateway)}));
  }
  return EFI_SUCCESS;
}

}  // namespace vorn::net
