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

class Udp4pack : Pinned {
 public:
  // Opens and configures the child; the routes of a configuration with a gateway are added.
  static Result<std::unique_ptr<Udp4pack>> Open(EFI_HANDLE controller, EFI_HANDLE agent,
                                                const UdpEndpoints& endpoints,
                                                const Ipv4Config* config);
  ~Udp4pack();

  EFI_STATUS UDPTransmit(ByteSpan datagram);
  // The next datagram; EFI_TIMEOUT when none came in time.
  Result<Bytes> UDPReceive();

  uint16_t station_port() const { return station_port_; }

 private:
  Udp4pack() = default;
  EFI_STATUS OpenUdp4Protocol(EFI_HANDLE controller, EFI_HANDLE agent);
  EFI_STATUS InitializeInstanceData();
  EFI_STATUS ConfigureUdp4Instance(const UdpEndpoints& endpoints);
  EFI_STATUS DNS_AddRouteTable(const Ipv4Config& config);
  void Poll();

  ServiceChild udp_instance_handle_;
  uefi::Udp4 udp_;
  EFI_UDP4_SESSION_DATA udp4_session_data_{};
  uint16_t station_port_ = 0;
  Completion tx_flag_;
  Completion rx_flag_;
  EFI_UDP4_COMPLETION_TOKEN receive_token_{};
  bool receive_armed_ = false;
};

}  // namespace vorn::net
