// The PPPoE host: discovery of an access concentrator that offers our service (PADI, PADO, PADR,
// PADS, PADT), then the PPP link inside the session's frames. Pure code over Ethernet frames and
// half-second ticks; the caller moves the frames through the managed network protocol.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "update/net/ppp_link.h"

namespace vorn::net {

enum class EtherType : uint16_t { kPppoeDiscovery = 0x8863, kPppoeSession = 0x8864 };

enum class DiscoveryState : uint16_t {
  kIdle = 0,
  kPadiSent = 1,
  kPadrSent = 2,
  kSession = 3,
  kTerminated = 4,  // By the concentrator.
};

// Why `Discovery` or `Session` gave up; the numbers are the ones the log shows.
enum class PppoeFailure : uint16_t {
  kNone = 0,
  kDiscovery = 1,
  kLcp = 2,
  kPap = 3,
  kChap = 4,
  kIpcp = 5
};

inline constexpr size_t kPppoeHeaderSize = 20;  // Ethernet and PPPoE headers together.
inline constexpr size_t kMaxTagBytes = 1484;
inline constexpr uint32_t kMaxDiscoverySends = 6;

class PppoeClient {
 public:
  using Random = PppLink::Random;

  PppoeClient(MacAddress own, std::string service_name, PppCredentials credentials, Random random);

  // Sends the first PADI; a failed discovery may be started again.
  void StartDiscovery();
  // Sends our first LCP request once a session exists.
  void StartSession();
  // Sends a PADT for a live session and forgets the concentrator's tags.
  void PPPOETerminate();

  void Receive_PPPOE_Frame(ByteSpan frame);
  void Tick();

  // The frames to transmit, oldest first.
  std::optional<Bytes> NextOutgoing();

  DiscoveryState state() const { return state_; }
  PppoeFailure failure() const;
  bool session_opened() const {
    return link_ && link_->opened() && state_ == DiscoveryState::kSession;
  }
  const PppLink* link() const { return link_.get(); }
  const MacAddress& own_address() const { return address_.own; }
  const MacAddress& server_address() const { return address_.server; }
  uint16_t session_id() const { return address_.session_id; }
  uint32_t host_uniq() const { return host_uniq_; }
  uint32_t session_frames() const { return session_frames_; }

 private:
  // Who speaks in the session: the concentrator that the PADO chose, this machine, and the
  // session's id from the PADS.
  struct PppoeAddress {
    MacAddress server{};
    MacAddress own{};
    uint16_t session_id = 0;
  };
  struct Tag {
    uint16_t type;
    ByteSpan value;
  };
  struct Discovery {
    MacAddress destination;
    MacAddress source;
    uint8_t code;
    uint16_t session_id;
    std::vector<Tag> tags;
  };

  static std::optional<Discovery> ParseDiscovery(ByteSpan frame);
  Bytes NewFrame(const MacAddress& destination, EtherType type, uint8_t code, uint16_t session_id,
                 ByteSpan payload) const;
  void PPPOE_Send_PADI();
  void PPPOE_Send_PADR();
  void PPPOE_Send_PADT();
  void SendPpp(PppProtocol protocol, ByteSpan packet);
  void PPPOE_ReceiveDiscovery(ByteSpan frame);
  void PPPOE_Receive_PADO(const Discovery& frame);
  void PPPOE_Receive_PADS(const Discovery& frame);
  void ReceivePadt(const Discovery& frame);
  void PPPOE_ReceiveSession(ByteSpan frame);
  bool HostUniqMatches(const Discovery& frame) const;

  PppoeAddress address_;
  std::string service_name_;
  PppCredentials credentials_;
  Random random_;

  DiscoveryState state_ = DiscoveryState::kIdle;
  PppoeFailure discovery_failure_ = PppoeFailure::kNone;
  uint32_t resends_ = 0;
  uint32_t host_uniq_ = 0;
  std::optional<Bytes> ac_name_;
  std::optional<Bytes> ac_cookie_;
  std::optional<Bytes> relay_session_id_;  // Of the PADO that was taken.
  uint32_t session_frames_ = 0;
  std::unique_ptr<PppLink> link_;
  std::deque<Bytes> outgoing_;
};

}  // namespace vorn::net
