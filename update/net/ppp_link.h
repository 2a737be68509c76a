// PPP inside a PPPoE session: LCP opens the link, PAP or CHAP (MD5) proves who we are when the
// access concentrator asks, and IPCP brings our IPv4 address and DNS servers. Pure code: it takes
// packets and ticks of half a second and hands packets to a sender. We only ever authenticate
// ourselves; every request of ours is repeated every three seconds, ten times at most.
#pragma once

#include <functional>
#include <string>

#include "platform/base/bytes.h"
#include "platform/base/secret.h"
#include "platform/uefi/abi/status.h"
#include "update/net/addresses.h"

namespace vorn::net {

enum class PppProtocol : uint16_t {
  kIpv4 = 0x0021,
  kIpcp = 0x8021,
  kLcp = 0xC021,
  kPap = 0xC023,
  kChap = 0xC223,
};

// The RFC's numbers, which the logs show.
enum class CpState : uint8_t {
  kInitial = 0,
  kStarting = 1,
  kClosed = 2,
  kStopped = 3,
  kClosing = 4,
  kStopping = 5,
  kReqSent = 6,
  kAckRcvd = 7,
  kAckSent = 8,
  kOpened = 9,
};

enum class AuthProtocol : uint8_t { kNone = 0, kChap = 1, kPap = 2 };

enum class PppFailure : uint8_t { kNone = 0, kLcp = 2, kPap = 3, kChap = 4, kIpcp = 5 };

inline constexpr size_t kMaxCredentialLength = 32;
inline constexpr uint16_t kPppoeMru = 1492;

struct PppCredentials {
  std::string name;
  SecretBytes password;
};

class PppLink {
 public:
  using Sender = std::function<void(PppProtocol, ByteSpan packet)>;
  using Random = std::function<uint32_t()>;

  PppLink(PppCredentials credentials, Sender send, Random random);

  // LCP is in Req-Sent once the PPPoE session exists; this sends our first request.
  void Open();
  void PPP_Frame_Interpret(uint16_t protocol, ByteSpan packet);
  void Tick();

  bool opened() const { return ipcp_.state == CpState::kOpened && failure_ == PppFailure::kNone; }
  PppFailure failure() const { return failure_; }
  CpState lcp_current_state() const { return lcp_.state; }
  CpState ipcp_current_state() const { return ipcp_.state; }
  AuthProtocol auth_protocol() const { return auth_; }
  Ipv4Address address() const { return ipcp_.address; }
  Ipv4Address primary_dns() const { return ipcp_.primary_dns; }
  Ipv4Address secondary_dns() const { return ipcp_.secondary_dns; }
  uint16_t peer_mru() const { return lcp_.peer_mru; }
  uint32_t magic_number() const { return lcp_.magic; }

 private:
  enum class Stage : uint8_t { kLink, kAuthentication, kNetwork, kDone };

  // The request of ours that is waiting for its answer.
  struct Retry {
    bool armed = false;
    uint8_t identifier = 0;
    uint8_t ticks = 0;
    uint8_t sent = 0;
  };

  struct Automaton {
    CpState state = CpState::kInitial;
    Retry retry;
  };

  // LCP's record: our options, and what it counts. It starts in Req-Sent, the session being up.
  struct LCPService : Automaton {
    LCPService() { state = CpState::kReqSent; }
    uint16_t mru = kPppoeMru;
    uint16_t peer_mru = kPppoeMru;
    bool send_mru = true;
    uint32_t magic = 0;
    uint16_t discarded = 0;
    uint16_t echo_count = 0;
  };

  // IPCP's record: the address and servers we ask for, finally the negotiated ones.
  struct IPCPPtr : Automaton {
    Ipv4Address address = kAnyAddress;
    Ipv4Address primary_dns = kAnyAddress;
    Ipv4Address secondary_dns = kAnyAddress;
    bool ask_primary_dns = true;
    bool ask_secondary_dns = true;
  };

  struct Packet {
    uint8_t code;
    uint8_t identifier;
    ByteSpan data;   // Behind the four-byte header, cut to the length field.
    ByteSpan whole;  // From the code on, cut to the length field.
  };

  static std::optional<Packet> ParsePacket(ByteSpan bytes);

  // What one packet may carry behind its header, by our MRU and the peer's.
  size_t Room() const;
  ByteSpan WholeOptionsWithin(ByteSpan options) const;
  void Send(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data);
  void LCP_Send_Config_Req();
  void NCP_IP_Send_Config_Req();
  void PAP_Send_Authentication();
  // EFI_INVALID_PARAMETER when the stage's request needs LCP open and it is not.
  EFI_STATUS CheckPppOutput();
  void Arm(Retry& retry, uint8_t identifier);
  bool TickRetry(Retry& retry);
  void Fail(PppFailure failure);

  void PPP_LCP_Interpret(const Packet& packet);
  void ReceiveLcp(const Packet& packet);
  void LinkDown();
  void ReceiveLcpWhileEnding(const Packet& packet);
  void OnLcpRequest(const Packet& packet);
  void OnLcpNakOrReject(const Packet& packet);
  void OnLcpTerminateRequest(const Packet& packet);
  void OnLcpCodeReject();
  void OnLcpEchoReply(const Packet& packet);
  void PPP_NCP_IP_Interpret(const Packet& packet);
  void ReceiveIpcpWhileStopping(const Packet& packet);
  void PPP_PAP_Interpret(const Packet& packet);
  void ReceiveChap(const Packet& packet);
  void CHAP_Send_Response(const Packet& challenge_packet);
  // Each takes the line that the log shows for the way the automaton opened.
  void LinkOpened(const char* log);
  void AuthenticationDone();
  void NetworkOpened(const char* log);

  // Answers the peer's Configure-Request; true when it was acknowledged.
  bool LCP_Configure_Req_Check(const Packet& packet);
  bool NCP_Configure_Req_Check(const Packet& packet);
  void LCP_Configure_Nak_Check(const Packet& packet);
  void LCP_Configure_Reject_Check(const Packet& packet);
  void NCP_Configure_Nak_Check(const Packet& packet);
  bool NCP_IP_Configure_Reject_Check(const Packet& packet);
  void LCP_Send_Ack(PppProtocol protocol, const Packet& packet);
  void LCP_Send_Nak(const Packet& packet, ByteSpan options);
  void LCP_Send_Reject(PppProtocol protocol, const Packet& packet, ByteSpan options);
  void LCP_Send_Terminate_Req(PppProtocol protocol);
  void LCP_Send_Echo_Reply(const Packet& packet);
  void LCP_Send_Code_Reject(PppProtocol protocol, const Packet& packet);
  void LCP_Send_Protocol_Reject(uint16_t protocol, ByteSpan packet);
  void LCP_Send_Terminate_Ack(PppProtocol protocol, const Packet& packet);
  // The common moves of a control protocol's automaton that LCP and IPCP share.
  void OnConfigureAck(Automaton& automaton, const Packet& packet, void (PppLink::*resend)());
  using Opened = void (PppLink::*)(const char* log);
  void AfterPeerRequest(Automaton& automaton, bool acked, Opened opened, const char* log);
  void OnTerminateAck(Automaton& automaton, void (PppLink::*resend)());
  bool IsAnswerToUs(const Automaton& automaton, const Packet& packet) const;

  PppCredentials credentials_;
  Sender send_;
  Random random_;
  Stage stage_ = Stage::kLink;
  PppFailure failure_ = PppFailure::kNone;
  uint8_t ppp_identifier_ = 0;

  LCPService lcp_;
  AuthProtocol auth_ = AuthProtocol::kNone;

  Retry pap_;
  Retry chap_wait_;  // For the concentrator's Challenge and verdict.

  IPCPPtr ipcp_;
  std::optional<Ipv4Address> first_address_;  // Of the first time IPCP opened.
};

}  // namespace vorn::net
