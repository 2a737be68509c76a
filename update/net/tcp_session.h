// One TCP4 child connected to port 80 of the update server, with its receive piece by piece.
#pragma once

#include <array>
#include <memory>

#include "platform/base/bytes.h"
#include "update/net/ip_config.h"
#include "update/net/service_child.h"

namespace vorn::net {

inline constexpr size_t kReceivePieceSize = 4096;
// The driver gives up a connection attempt after its own 15 seconds; this is only a backstop.
inline constexpr Duration kConnectLimit{20'000};
inline constexpr Duration kTransmitLimit{30'000};
// A server that sends nothing for this long is taken to be gone.
inline constexpr Duration kIdleLimit{30'000};
inline constexpr Duration kCloseLimit{5'000};

using TcpEndpoints = Endpoints;

class Tcp4pack : Pinned {
 public:
  static Result<std::unique_ptr<Tcp4pack>> Open(EFI_HANDLE controller, EFI_HANDLE agent,
                                                const TcpEndpoints& endpoints,
                                                const Ipv4Config* config);
  ~Tcp4pack();

  EFI_STATUS Connect();
  EFI_STATUS HttpTransmit(ByteSpan data);
  // The next piece the server sent; EFI_CONNECTION_FIN once it closed, EFI_TIMEOUT when idle.
  Result<ByteSpan> Receive();
  EFI_STATUS Close();

 private:
  Tcp4pack() = default;
  EFI_STATUS OpenTcp4Protocol(EFI_HANDLE controller, EFI_HANDLE agent);
  EFI_STATUS InitializeTcpInstanceData();
  EFI_STATUS ConfigureTcp4Instance(const TcpEndpoints& endpoints);
  EFI_STATUS HTTP_AddRouteTable(const Ipv4Config& config);
  EFI_STATUS Wait(Completion& completion, EFI_TCP4_COMPLETION_TOKEN& token, Duration limit);

  ServiceChild child_;
  uefi::Tcp4 tcp_;
  EFI_TCP4_OPTION options_{};
  Completion connected_;
  Completion tx_flag_;
  Completion rx_flag_;
  Completion closed_;
  std::array<uint8_t, kReceivePieceSize> piece_{};
  EFI_TCP4_RECEIVE_DATA receive_data_{};
  EFI_TCP4_IO_TOKEN receive_token_{};
};

}  // namespace vorn::net
