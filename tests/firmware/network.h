// A network card with UDP4 and TCP4 services whose far side is the test: each datagram and each
// request is answered by a function, so DNS and HTTP can be played out without a wire.
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <optional>
#include <string>

#include <netinet/in.h>

#include "platform/base/bytes.h"
#include "platform/uefi/abi/network.h"
#include "tests/firmware/firmware.h"
#include "update/net/addresses.h"

namespace vorn::test {

// A port of this machine's loopback interface, where the tests' real servers listen.
sockaddr_in Loopback(uint16_t port);

struct TcpAnswer {
  std::string bytes;
  bool close_after = false;  // The server closes once the bytes are out.
};

struct DhcpLease {
  net::Ipv4Address address;
  net::Ipv4Address mask;
  net::Ipv4Address router;
};

class ScriptedNetwork : Pinned {
 public:
  // The datagram to send back, or nothing for a server that stays silent.
  using UdpPeer = std::function<std::optional<Bytes>(ByteSpan datagram)>;
  // What the server sends after a request; an answer never comes while `silent` is set.
  using TcpPeer = std::function<TcpAnswer(std::string_view request)>;

  explicit ScriptedNetwork(Firmware& firmware);
  ~ScriptedNetwork();

  EFI_HANDLE controller() const { return controller_; }

  UdpPeer udp_peer;
  TcpPeer tcp_peer;
  bool refuse_connections = false;
  bool silent = false;
  // The server drops the connection while the client waits for its next request.
  bool close_idle_connections = false;
  // When set, datagrams go to this UDP port and connections to this TCP port on the loopback
  // interface, whatever address the client gave: a real server answers instead of the peers.
  std::optional<uint16_t> loopback_udp_port;
  std::optional<uint16_t> loopback_tcp_port;
  // The DHCP server's offer, if there is one, and whether the stack holds it from the start.
  std::optional<DhcpLease> dhcp_lease;
  bool dhcp_bound = false;
  // The exchange ends, but without a lease (as when every offer was declined).
  bool dhcp_ends_unbound = false;
  size_t dhcp_starts = 0;
  // The far end of the managed network: the frames that answer one that was sent. An empty frame
  // is a receive that fails with a device error.
  std::function<std::vector<Bytes>(ByteSpan frame)> mnp_peer;
  std::vector<Bytes> frames_sent;
  uint16_t mnp_filter = 0xFFFF;

  // What the client did.
  std::vector<Bytes> datagrams;
  std::vector<std::string> requests;
  size_t connections = 0;
  size_t routes_added = 0;
  size_t live_children() const { return children_.size(); }
  EFI_UDP4_CONFIG_DATA udp_config{};
  EFI_TCP4_CONFIG_DATA tcp_config{};

 private:
  struct UdpChild;
  struct TcpChild;
  struct DhcpChild;
  struct MnpChild;
  struct Binding;

  static ScriptedNetwork& Current();
  EFI_HANDLE AddMnpChild(Firmware& firmware);
  EFI_HANDLE AddDhcpChild(Firmware& firmware);
  EFI_HANDLE AddTcpChild(Firmware& firmware);
  EFI_HANDLE AddUdpChild(Firmware& firmware);
  void Deliver(UdpChild& child);
  void Deliver(TcpChild& child);

  EFI_HANDLE controller_ = nullptr;
  std::list<std::unique_ptr<Binding>> bindings_;
  std::list<std::unique_ptr<UdpChild>> udp_children_;
  std::list<std::unique_ptr<TcpChild>> tcp_children_;
  std::list<std::unique_ptr<DhcpChild>> dhcp_children_;
  std::list<std::unique_ptr<MnpChild>> mnp_children_;
  void Deliver(MnpChild& child);
  std::vector<EFI_HANDLE> children_;
};

}  // namespace vorn::test
