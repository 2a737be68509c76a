/*
 * Plays a network card's MNP, DHCP, TCP and UDP services for tests. The constructor installs four
 * service bindings on one controller; CreateChild builds a child whose protocol callbacks cast
 * their self pointer back to the child and find the network through Current(). Transmit records
 * what was sent, completes its token at once and queues the answer of a scripted peer, or talks to
 * a real loopback server. Receive only parks a token: data reaches the caller when it calls Poll,
 * where Deliver fills the token and completes it.
 */
#include "tests/firmware/network.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/uefi/services.h"

namespace vorn::test {
namespace {

// The protocol callbacks are captureless and get no context pointer, so this is their way to the
// network. The constructor sets it and the destructor clears it, which leaves room for one network
// at a time.
ScriptedNetwork* current_network = nullptr;

// GetModeData reports this station port whatever port the caller configured; udp_config keeps the
// configuration as it was asked for.
constexpr uint16_t kChosenPort = 49152;

// Real time, not the event clock: Transmit blocks the test for up to this long when the server
// stays quiet.
constexpr int kLoopbackReplyMilliseconds = 2000;

// One query to a real server on the loopback interface, and its answer if one comes in time.
std::optional<Bytes> AskLoopback(uint16_t port, ByteSpan datagram) {
  const int socket_fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (socket_fd < 0) return std::nullopt;
  const sockaddr_in address = Loopback(port);
  std::optional<Bytes> reply;
  // A partial or failed send is treated like a lost datagram and yields no reply.
  if (sendto(socket_fd, datagram.data(), datagram.size(), 0,
             reinterpret_cast<const sockaddr*>(&address),
             sizeof(address)) == static_cast<ssize_t>(datagram.size())) {
    pollfd ready{.fd = socket_fd, .events = POLLIN, .revents = 0};
    // A timeout gives 0 and an error -1; both leave the reply empty.
    if (poll(&ready, 1, kLoopbackReplyMilliseconds) == 1) {
      // One recv takes one datagram, and whatever exceeds the buffer is cut off: of 1600 bytes the
      // first 1500 arrive.
      Bytes buffer(1500);
      const ssize_t size = recv(socket_fd, buffer.data(), buffer.size(), 0);
      // An empty datagram counts as no answer, the same as an error.
      if (size > 0) reply = Bytes(buffer.begin(), buffer.begin() + size);
    }
  }
  close(socket_fd);
  return reply;
}

// The status is written before the signal, because a notify function that runs on the signal may
// read it straight away. A token without an event just gets its status.
void Complete(EFI_EVENT event, EFI_STATUS& status, EFI_STATUS result) {
  status = result;
  if (event) IgnoreError(uefi::Boot().SignalEvent(event));
}

}  // namespace

enum class Service { kUdp, kTcp, kDhcp, kMnp };

// Two 6-byte addresses and a 2-byte type.
constexpr uint32_t kEthernetHeaderSize = 14;
constexpr uint8_t kCardMac[] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};

// The protocol has to stay the first member: CreateChild receives a pointer to it and casts that
// to the Binding. The child structs below depend on the same layout.
struct ScriptedNetwork::Binding {
  EFI_SERVICE_BINDING_PROTOCOL protocol;
  Service service;
};

// One parked receive token and a queue of frames waiting for it. The data that the token is given
// points into this struct, not into a copy that the caller owns.
struct ScriptedNetwork::MnpChild {
  EFI_MANAGED_NETWORK_PROTOCOL protocol;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* receive = nullptr;
  std::deque<Bytes> incoming;
  // Backs the pointers in data, so a received frame stays readable until the next one is
  // delivered.
  Bytes delivered;
  EFI_MANAGED_NETWORK_RECEIVE_DATA data{};
};

// Holds the mode that GetModeData copies out; Start changes nothing in it but the state.
struct ScriptedNetwork::DhcpChild {
  EFI_DHCP4_PROTOCOL protocol;
  EFI_DHCP4_MODE_DATA mode{};
};

namespace {

EFI_IPv4_ADDRESS ToEfi(const net::Ipv4Address& address) {
  EFI_IPv4_ADDRESS efi;
  std::memcpy(efi.Addr, address.data(), address.size());
  return efi;
}

}  // namespace

// Like MnpChild, with whole datagrams in the queue: each reply is delivered by itself and is not
// joined to the next.
struct ScriptedNetwork::UdpChild {
  EFI_UDP4_PROTOCOL protocol;
  EFI_HANDLE handle = nullptr;
  EFI_UDP4_CONFIG_DATA config{};
  EFI_UDP4_COMPLETION_TOKEN* receive = nullptr;
  std::deque<Bytes> replies;
  Bytes delivered;
  EFI_UDP4_RECEIVE_DATA data{};
};

// Received bytes gather in one stream without message boundaries, as TCP has none. Once closing is
// set, Transmit is refused, while Deliver still hands out what the stream holds before it reports
// the end.
struct ScriptedNetwork::TcpChild {
  EFI_TCP4_PROTOCOL protocol;
  EFI_HANDLE handle = nullptr;
  EFI_TCP4_IO_TOKEN* receive = nullptr;
  std::string stream;
  bool closing = false;
  bool connected = false;
  int socket_fd = -1;  // To a real server, when the network bridges to one.

  // The host socket lives as long as this struct. Neither the protocol's Close nor DestroyChild
  // closes it.
  ~TcpChild() {
    if (socket_fd >= 0) close(socket_fd);
  }
};

// The port is given in host byte order and converted here.
sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Needs a living network, since the pointer is dereferenced unchecked.
ScriptedNetwork& ScriptedNetwork::Current() { return *current_network; }

// A managed network child: the frames it sends are kept and answered by the MNP peer.
EFI_HANDLE ScriptedNetwork::AddMnpChild(Firmware& firmware) {
  // The firmware and the caller keep the address of the protocol inside the child. Allocating each
  // child by itself keeps that address valid when the list grows.
  auto& child = *mnp_children_.emplace_back(std::make_unique<MnpChild>());
  child.protocol = {
      .GetModeData = [](EFI_MANAGED_NETWORK_PROTOCOL*, EFI_MANAGED_NETWORK_CONFIG_DATA*,
                        EFI_SIMPLE_NETWORK_MODE* mode) -> EFI_STATUS {
        *mode = {};
        mode->MediaHeaderSize = kEthernetHeaderSize;
        std::memcpy(mode->CurrentAddress.Addr, kCardMac, sizeof(kCardMac));
        return EFI_SUCCESS;
      },
      .Configure = [](EFI_MANAGED_NETWORK_PROTOCOL*,
                      EFI_MANAGED_NETWORK_CONFIG_DATA* config) -> EFI_STATUS {
        // A null config is a reset, noted as 0xFFFF. The MNP children share this one field, so it
        // shows the latest call.
        Current().mnp_filter = config ? config->ProtocolTypeFilter : 0xFFFF;
        return EFI_SUCCESS;
      },
      .McastIpToMac = [](auto...) -> EFI_STATUS { return EFI_UNSUPPORTED; },
      .Groups = [](auto...) -> EFI_STATUS { return EFI_UNSUPPORTED; },
      .Transmit = [](EFI_MANAGED_NETWORK_PROTOCOL* self,
                     EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) -> EFI_STATUS {
        auto& child = *reinterpret_cast<MnpChild*>(self);
        ScriptedNetwork& network = Current();
        const EFI_MANAGED_NETWORK_TRANSMIT_DATA& data = *token->Packet.TxData;
        const auto* bytes = static_cast<const uint8_t*>(data.FragmentTable[0].FragmentBuffer);
        Bytes frame(bytes, bytes + data.FragmentTable[0].FragmentLength);
        // Only the first fragment was read, so it has to hold the header and the payload together:
        // HeaderLength 14 and DataLength 46 need a fragment of 60 bytes. A mismatch is refused
        // before the frame is recorded or the token completed.
        if (frame.size() != data.HeaderLength + data.DataLength) return EFI_INVALID_PARAMETER;
        network.frames_sent.push_back(frame);
        Complete(token->Event, token->Status, EFI_SUCCESS);
        if (network.mnp_peer && !network.silent) {
          // One frame may draw several answers or none. They wait in the queue until the caller
          // polls with a receive parked.
          for (Bytes& answer : network.mnp_peer(frame)) child.incoming.push_back(std::move(answer));
        }
        return EFI_SUCCESS;
      },
      .Receive = [](EFI_MANAGED_NETWORK_PROTOCOL* self,
                    EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) -> EFI_STATUS {
        reinterpret_cast<MnpChild*>(self)->receive = token;
        return EFI_SUCCESS;
      },
      .Cancel = [](EFI_MANAGED_NETWORK_PROTOCOL* self,
                   EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) -> EFI_STATUS {
        auto& child = *reinterpret_cast<MnpChild*>(self);
        // A null token cancels whatever is parked. Any other token has to be the parked one, or
        // the call does nothing and still succeeds.
        if (child.receive && (!token || token == child.receive)) {
          Complete(child.receive->Event, std::exchange(child.receive, nullptr)->Status,
                   EFI_ABORTED);
        }
        return EFI_SUCCESS;
      },
      .Poll = [](EFI_MANAGED_NETWORK_PROTOCOL* self) -> EFI_STATUS {
        Current().Deliver(*reinterpret_cast<MnpChild*>(self));
        return EFI_SUCCESS;
      },
  };
  return firmware.Install(child.protocol);
}

// A DHCP child, bound at once to the lease when there is one.
EFI_HANDLE ScriptedNetwork::AddDhcpChild(Firmware& firmware) {
  auto& child = *dhcp_children_.emplace_back(std::make_unique<DhcpChild>());
  child.mode.State = Dhcp4Init;
  // Both are needed to begin bound: the flag without a lease leaves the child in the Init state.
  if (dhcp_bound && dhcp_lease) child.mode.State = Dhcp4Bound;
  // The addresses are filled in even while the state is Init, so Start has only the state left to
  // change.
  if (dhcp_lease) {
    child.mode.ClientAddress = ToEfi(dhcp_lease->address);
    child.mode.SubnetMask = ToEfi(dhcp_lease->mask);
    child.mode.RouterAddress = ToEfi(dhcp_lease->router);
  }
  child.protocol = {
      .GetModeData = [](EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_MODE_DATA* mode) -> EFI_STATUS {
        *mode = reinterpret_cast<DhcpChild*>(self)->mode;
        return EFI_SUCCESS;
      },
      .Configure = [](EFI_DHCP4_PROTOCOL*, EFI_DHCP4_CONFIG_DATA* config) -> EFI_STATUS {
        // Insists on a config with a single option; a null config is refused too.
        return config && config->OptionCount == 1 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
      },
      .Start = [](EFI_DHCP4_PROTOCOL* self, EFI_EVENT done) -> EFI_STATUS {
        auto& child = *reinterpret_cast<DhcpChild*>(self);
        ScriptedNetwork& network = Current();
        ++network.dhcp_starts;
        // The exchange finishes but the state is left as it was, so a caller has to look at the
        // state and not just at the event.
        if (network.dhcp_ends_unbound) return uefi::Boot().SignalEvent(done);
        if (!network.dhcp_lease) return EFI_SUCCESS;  // Nobody answers: it never completes.
        // Set before the signal, so that whoever wakes up on the event already sees the bound
        // state.
        child.mode.State = Dhcp4Bound;
        return uefi::Boot().SignalEvent(done);
      },
      .RenewRebind = [](auto...) -> EFI_STATUS { return EFI_UNSUPPORTED; },
      .Release = [](auto...) -> EFI_STATUS { return EFI_UNSUPPORTED; },
      .Stop = [](auto...) -> EFI_STATUS { return EFI_SUCCESS; },
      .Build = nullptr,
      .TransmitReceive = nullptr,
      .Parse = nullptr,
  };
  return firmware.Install(child.protocol);
}

// A TCP child, answered by the TCP peer or bridged to a loopback server.
EFI_HANDLE ScriptedNetwork::AddTcpChild(Firmware& firmware) {
  auto& child = *tcp_children_.emplace_back(std::make_unique<TcpChild>());
  child.protocol = {
      .GetModeData = [](auto...) -> EFI_STATUS { return EFI_SUCCESS; },
      .Configure = [](EFI_TCP4_PROTOCOL*, EFI_TCP4_CONFIG_DATA* config) -> EFI_STATUS {
        // A null config keeps the last real one on record.
        if (config) Current().tcp_config = *config;
        return EFI_SUCCESS;
      },
      .Routes = [](auto...) -> EFI_STATUS {
        // TCP and UDP children add to the same counter.
        ++Current().routes_added;
        return EFI_SUCCESS;
      },
      .Connect = [](EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONNECTION_TOKEN* token) -> EFI_STATUS {
        auto& child = *reinterpret_cast<TcpChild*>(self);
        ScriptedNetwork& network = Current();
        ++network.connections;
        child.connected = !network.refuse_connections;
        // With a loopback port the real connect decides the outcome, and refuse_connections has no
        // effect.
        if (network.loopback_tcp_port) {
          child.socket_fd = socket(AF_INET, SOCK_STREAM, 0);
          const sockaddr_in address = Loopback(*network.loopback_tcp_port);
          child.connected = child.socket_fd >= 0 &&
                            connect(child.socket_fd, reinterpret_cast<const sockaddr*>(&address),
                                    sizeof(address)) == 0;
        }
        // A refused connection is reported through the token alone; the call itself returns
        // success.
        Complete(token->CompletionToken.Event, token->CompletionToken.Status,
                 child.connected ? EFI_SUCCESS : EFI_CONNECTION_REFUSED);
        return EFI_SUCCESS;
      },
      .Accept = [](auto...) -> EFI_STATUS { return EFI_UNSUPPORTED; },
      .Transmit = [](EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) -> EFI_STATUS {
        auto& child = *reinterpret_cast<TcpChild*>(self);
        ScriptedNetwork& network = Current();
        // Refused outright: the token is not completed and the request is not recorded.
        if (!child.connected || child.closing) return EFI_CONNECTION_FIN;
        std::string request;
        const EFI_TCP4_TRANSMIT_DATA& data = *token->Packet.TxData;
        // The fragments are joined, so the peer and the record see one request however the caller
        // split it.
        for (uint32_t i = 0; i < data.FragmentCount; ++i) {
          request.append(static_cast<const char*>(data.FragmentTable[i].FragmentBuffer),
                         data.FragmentTable[i].FragmentLength);
        }
        network.requests.push_back(request);
        if (child.socket_fd >= 0) {
          // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
          // would end the test process. The server's answer is read later, in Deliver.
          const bool sent = send(child.socket_fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                            static_cast<ssize_t>(request.size());
          Complete(token->CompletionToken.Event, token->CompletionToken.Status,
                   sent ? EFI_SUCCESS : EFI_CONNECTION_RESET);
          return EFI_SUCCESS;
        }
        Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
        // Plays a server that drops an idle connection. The first request is answered. A second
        // one on the same connection, with the first answer read to its end, is accepted but gets
        // only a close. After a reconnect the connection count is 2, so the repeated request is
        // answered.
        if (network.close_idle_connections && network.requests.size() > 1 && child.stream.empty() &&
            network.connections == 1) {
          child.closing = true;  // The server timed the connection out before it read this.
          return EFI_SUCCESS;
        }
        const TcpAnswer answer = network.tcp_peer(request);
        // Appended, because an earlier answer may not be fully read yet.
        child.stream += answer.bytes;
        // Once set it stays set, even if a later answer does not ask for a close.
        child.closing |= answer.close_after;
        return EFI_SUCCESS;
      },
      .Receive = [](EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) -> EFI_STATUS {
        reinterpret_cast<TcpChild*>(self)->receive = token;
        return EFI_SUCCESS;
      },
      .Close = [](EFI_TCP4_PROTOCOL*, EFI_TCP4_CLOSE_TOKEN* token) -> EFI_STATUS {
        Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
        return EFI_SUCCESS;
      },
      .Cancel = [](EFI_TCP4_PROTOCOL* self, EFI_TCP4_COMPLETION_TOKEN* token) -> EFI_STATUS {
        auto& child = *reinterpret_cast<TcpChild*>(self);
        // The caller passes the completion token, which sits inside the parked I/O token, so the
        // addresses compared are those of the inner one.
        if (child.receive && (!token || token == &child.receive->CompletionToken)) {
          Complete(child.receive->CompletionToken.Event, child.receive->CompletionToken.Status,
                   EFI_ABORTED);
          child.receive = nullptr;
        }
        return EFI_SUCCESS;
      },
      .Poll = [](EFI_TCP4_PROTOCOL* self) -> EFI_STATUS {
        Current().Deliver(*reinterpret_cast<TcpChild*>(self));
        return EFI_SUCCESS;
      },
  };
  child.handle = firmware.Install(child.protocol);
  return child.handle;
}

// A UDP child, answered by the UDP peer or bridged to a loopback server.
EFI_HANDLE ScriptedNetwork::AddUdpChild(Firmware& firmware) {
  auto& child = *udp_children_.emplace_back(std::make_unique<UdpChild>());
  child.protocol = {
      .GetModeData = [](EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config,
                        auto...) -> EFI_STATUS {
        if (config) *config = reinterpret_cast<UdpChild*>(self)->config;
        return EFI_SUCCESS;
      },
      .Configure = [](EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config) -> EFI_STATUS {
        auto& child = *reinterpret_cast<UdpChild*>(self);
        if (config) {
          child.config = *config;
          // Replaced only in the child's copy, which is what GetModeData returns.
          child.config.StationPort = kChosenPort;
          Current().udp_config = *config;
        }
        return EFI_SUCCESS;
      },
      .Groups = [](auto...) -> EFI_STATUS { return EFI_UNSUPPORTED; },
      .Routes = [](auto...) -> EFI_STATUS {
        ++Current().routes_added;
        return EFI_SUCCESS;
      },
      .Transmit = [](EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) -> EFI_STATUS {
        auto& child = *reinterpret_cast<UdpChild*>(self);
        ScriptedNetwork& network = Current();
        const EFI_UDP4_TRANSMIT_DATA& data = *token->Packet.TxData;
        Bytes datagram;
        for (uint32_t i = 0; i < data.FragmentCount; ++i) {
          const auto* bytes = static_cast<const uint8_t*>(data.FragmentTable[i].FragmentBuffer);
          datagram.insert(datagram.end(), bytes, bytes + data.FragmentTable[i].FragmentLength);
        }
        network.datagrams.push_back(datagram);
        // Sending succeeds whether or not an answer follows, as with real UDP.
        Complete(token->Event, token->Status, EFI_SUCCESS);
        // The bridge comes before the script: with a loopback port set, neither silent nor
        // udp_peer is consulted.
        if (network.loopback_udp_port) {
          if (auto reply = AskLoopback(*network.loopback_udp_port, datagram))
            child.replies.push_back(*reply);
        } else if (!network.silent && network.udp_peer) {
          // No value from the peer stands for a datagram that is never answered.
          if (auto reply = network.udp_peer(datagram)) child.replies.push_back(*reply);
        }
        return EFI_SUCCESS;
      },
      .Receive = [](EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) -> EFI_STATUS {
        reinterpret_cast<UdpChild*>(self)->receive = token;
        return EFI_SUCCESS;
      },
      .Cancel = [](EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) -> EFI_STATUS {
        auto& child = *reinterpret_cast<UdpChild*>(self);
        if (child.receive && (!token || token == child.receive)) {
          Complete(child.receive->Event, child.receive->Status, EFI_ABORTED);
          child.receive = nullptr;
        }
        return EFI_SUCCESS;
      },
      .Poll = [](EFI_UDP4_PROTOCOL* self) -> EFI_STATUS {
        Current().Deliver(*reinterpret_cast<UdpChild*>(self));
        return EFI_SUCCESS;
      },
  };
  child.handle = firmware.Install(child.protocol);
  return child.handle;
}

ScriptedNetwork::ScriptedNetwork(Firmware& firmware) {
  current_network = this;
  for (const Service service : {Service::kUdp, Service::kTcp, Service::kDhcp, Service::kMnp}) {
    auto binding = std::make_unique<Binding>();
    binding->service = service;
    binding->protocol.CreateChild = [](EFI_SERVICE_BINDING_PROTOCOL* self,
                                       EFI_HANDLE* handle) -> EFI_STATUS {
      ScriptedNetwork& network = Current();
      Firmware& firmware = Firmware::Current();
      // The callback is the same for the four bindings; the service stored beside the protocol
      // tells them apart.
      switch (reinterpret_cast<Binding*>(self)->service) {
        case Service::kMnp: *handle = network.AddMnpChild(firmware); break;
        case Service::kDhcp: *handle = network.AddDhcpChild(firmware); break;
        case Service::kTcp: *handle = network.AddTcpChild(firmware); break;
        case Service::kUdp: *handle = network.AddUdpChild(firmware); break;
      }
      network.children_.push_back(*handle);
      return EFI_SUCCESS;
    };
    // The binding is not looked at, so a child can be destroyed through a binding other than its
    // own. Only the handle goes away; the child struct stays in its list.
    binding->protocol.DestroyChild = [](EFI_SERVICE_BINDING_PROTOCOL*,
                                        EFI_HANDLE handle) -> EFI_STATUS {
      auto& children = Current().children_;
      const auto found = std::ranges::find(children, handle);
      // Also the answer when a handle is destroyed twice, since the first call took it off the
      // list.
      if (found == children.end()) return EFI_INVALID_PARAMETER;
      children.erase(found);
      Firmware::Current().handles().RemoveHandle(handle);
      return EFI_SUCCESS;
    };
    const EFI_GUID& guid = service == Service::kUdp    ? kUdp4ServiceBindingGuid
                           : service == Service::kTcp  ? kTcp4ServiceBindingGuid
                           : service == Service::kDhcp ? kDhcp4ServiceBindingGuid
                                                       : kManagedNetworkServiceBindingGuid;
    // Passing the handle from the previous round back in gathers the bindings on one controller.
    controller_ = firmware.handles().Add(guid, &binding->protocol, controller_);
    // Moving the pointer does not move the Binding, so the address registered above stays valid.
    bindings_.push_back(std::move(binding));
  }
}

ScriptedNetwork::~ScriptedNetwork() { current_network = nullptr; }

void ScriptedNetwork::Deliver(UdpChild& child) {
  // Needs both a parked token and a reply; whichever comes first waits for the other. One poll
  // delivers at most one datagram.
  if (!child.receive || child.replies.empty()) return;
  // Overwrites the previous datagram, so the caller must be done with that one before it polls for
  // another.
  child.delivered = std::move(child.replies.front());
  child.replies.pop_front();
  child.data = {};
  child.data.DataLength = static_cast<uint32_t>(child.delivered.size());
  child.data.FragmentCount = 1;
  child.data.FragmentTable[0] = {static_cast<uint32_t>(child.delivered.size()),
                                 child.delivered.data()};
  // Unparked before completion: the notify function may call Receive again, and clearing the field
  // afterwards would lose the new token.
  EFI_UDP4_COMPLETION_TOKEN* token = std::exchange(child.receive, nullptr);
  token->Packet.RxData = &child.data;
  Complete(token->Event, token->Status, EFI_SUCCESS);
}

void ScriptedNetwork::Deliver(MnpChild& child) {
  if (!child.receive || child.incoming.empty()) return;
  child.delivered = std::move(child.incoming.front());
  child.incoming.pop_front();
  // An empty frame from the peer is the script's way to make a receive fail.
  if (child.delivered.empty()) {
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN* failed = std::exchange(child.receive, nullptr);
    Complete(failed->Event, failed->Status, EFI_DEVICE_ERROR);
    return;
  }
  // Keeps the payload length from wrapping below zero for short frames. 100 bytes split into 14
  // and 86; a frame of 10 is all header with no payload.
  const size_t header = std::min<size_t>(kEthernetHeaderSize, child.delivered.size());
  child.data = {};
  child.data.HeaderLength = static_cast<uint32_t>(header);
  child.data.DataLength = static_cast<uint32_t>(child.delivered.size() - header);
  child.data.PacketLength = static_cast<uint32_t>(child.delivered.size());
  child.data.MediaHeader = child.delivered.data();
  child.data.PacketData = child.delivered.data() + header;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token = std::exchange(child.receive, nullptr);
  token->Packet.RxData = &child.data;
  Complete(token->Event, token->Status, EFI_SUCCESS);
}

void ScriptedNetwork::Deliver(TcpChild& child) {
  // Silence holds back bytes already queued as well as the end of the connection, and keeps the
  // token parked.
  if (!child.receive || silent) return;
  if (child.socket_fd >= 0 && !child.closing) {
    char buffer[4096];
    // Does not block: a negative result leaves the stream as it is, usually because nothing has
    // arrived yet, while 0 means that the server closed its side.
    const ssize_t size = recv(child.socket_fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (size > 0) child.stream.append(buffer, static_cast<size_t>(size));
    if (size == 0) child.closing = true;
  }
  EFI_TCP4_IO_TOKEN* token = child.receive;
  if (child.stream.empty()) {
    // The end is reported only once the stream is empty, so bytes sent before a close are not
    // lost.
    if (!child.closing) return;
    child.receive = nullptr;
    return Complete(token->CompletionToken.Event, token->CompletionToken.Status,
                    EFI_CONNECTION_FIN);
  }
  // Unlike UDP and MNP, the bytes go into the caller's own buffer, and only into its first
  // fragment.
  EFI_TCP4_FRAGMENT_DATA& fragment = token->Packet.RxData->FragmentTable[0];
  const size_t size = std::min<size_t>(fragment.FragmentLength, child.stream.size());
  std::memcpy(fragment.FragmentBuffer, child.stream.data(), size);
  // The length comes in as the room available and goes out as the bytes written. With 5000 bytes
  // waiting and room for 4096, it stays 4096 and the other 904 wait for the next receive.
  fragment.FragmentLength = static_cast<uint32_t>(size);
  token->Packet.RxData->DataLength = static_cast<uint32_t>(size);
  child.stream.erase(0, size);
  child.receive = nullptr;
  Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
}

}  // namespace vorn::test
