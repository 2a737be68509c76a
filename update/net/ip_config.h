// The IPv4 configuration that a link hands to the DNS and HTTP connections.
#pragma once

#include <vector>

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

}  // namespace vorn::net
