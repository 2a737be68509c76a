// One UDP4 child that talks to one remote port: a datagram out, a datagram in, each within ten
// seconds.
#pragma once

#include <memory>

#include "platform/base/bytes.h"
#include "update/net/ip_config.h"
#include "update/net/service_child.h"

namespace vorn::net {

inline constexpr Duration kUdpLimit{10'000};

using UdpEndpoints = Endpoints;

class UdpSession : Pinned {
 public:
  // Opens and configures the child; the routes of a configuration with a gateway are added.
  static Result<std::unique_ptr<UdpSession>> Open(EFI_HANDLE controller, EFI_HANDLE agent,
                                                  const UdpEndpoints& endpoints,
                                                  const Ipv4Config* config);
  ~UdpSession();

  EFI_STATUS Transmit(ByteSpan datagram);
  // The next datagram; EFI_TIMEOUT when none came in time.
  Result<Bytes> Receive();

  uint16_t station_port() const { return station_port_; }

 private:
  UdpSession() = default;
  EFI_STATUS Configure(const UdpEndpoints& endpoints);
  EFI_STATUS AddRoutes(const Ipv4Config& config);
  void Poll();

  ServiceChild child_;
  EFI_UDP4_PROTOCOL* udp_ = nullptr;
  EFI_UDP4_SESSION_DATA session_{};
  uint16_t station_port_ = 0;
  Completion transmitted_;
  Completion received_;
  EFI_UDP4_COMPLETION_TOKEN receive_token_{};
  bool receive_armed_ = false;
};

}  // namespace vorn::net
