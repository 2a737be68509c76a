// The IPv4 configuration that a link hands to the DNS and HTTP connections.
#pragma once

#include <cstring>
#include <vector>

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
template <typename Protocol>
EFI_STATUS AddGatewayRoutes(Protocol& protocol, const Ipv4Config& config) {
  for (const Ipv4Route& route : config.routes) {
    if (route.gateway == kAnyAddress) continue;
    EFI_IPv4_ADDRESS subnet = ToEfi(route.subnet);
    EFI_IPv4_ADDRESS mask = ToEfi(route.mask);
    EFI_IPv4_ADDRESS gateway = ToEfi(route.gateway);
    if (const EFI_STATUS status = protocol.Routes(&protocol, 0, &subnet, &mask, &gateway);
        IsError(status)) {
      return status;
    }
  }
  return EFI_SUCCESS;
}

}  // namespace vorn::net
