#include "update/net/ppp_link.h"

#include <concepts>
#include <type_traits>

#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "update/net/debug_log.h"
#include "update/net/md5.h"

namespace vorn::net {
namespace {

enum Code : uint8_t {
  kConfigureRequest = 1,
  kConfigureAck = 2,
  kConfigureNak = 3,
  kConfigureReject = 4,
  kTerminateRequest = 5,
  kTerminateAck = 6,
  kCodeReject = 7,
  kProtocolReject = 8,
  kEchoRequest = 9,
  kEchoReply = 10,
  kDiscardRequest = 11,
};

enum PapCode : uint8_t { kAuthenticateRequest = 1, kAuthenticateAck = 2, kAuthenticateNak = 3 };
enum ChapCode : uint8_t { kChallenge = 1, kResponse = 2, kSuccess = 3, kFailure = 4 };

enum LcpOption : uint8_t {
  kMru = 1,
  kAccm = 2,
  kAuthentication = 3,
  kQuality = 4,
  kMagicNumber = 5,
  kProtocolCompression = 7,
  kAddressCompression = 8,
  kFcsAlternatives = 9,
};

enum IpcpOption : uint8_t { kIpAddress = 3, kPrimaryDns = 129, kSecondaryDns = 131 };

constexpr size_t kHeaderSize = 4;
constexpr size_t kOptionHeaderSize = 2;
constexpr size_t kAddressOptionSize = kOptionHeaderSize + sizeof(Ipv4Address);
constexpr uint8_t kChapMd5 = 5;
constexpr size_t kMagicSize = 4;
constexpr uint16_t kMinMru = 64;       // Below this no request of ours would fit.
constexpr uint8_t kTicksPerRetry = 6;  // Three seconds of half-second ticks.
constexpr uint8_t kMaxSends = 10;

struct Option {
  uint8_t type;
  ByteSpan whole;  // Type and length included.
  ByteSpan value;
};

// The options of a configure packet, or nothing when one of them does not fit.
std::optional<std::vector<Option>> ParseOptions(ByteSpan data) {
  std::vector<Option> options;
  ByteReader in(data);
  while (!in.AtEnd()) {
    const auto header = in.Slice(in.position(), kOptionHeaderSize);
    if (!header || (*header)[1] < kOptionHeaderSize) return std::nullopt;
    const auto whole = in.Take((*header)[1]);
    if (!whole) return std::nullopt;
    options.push_back({(*header)[0], *whole, whole->subspan(kOptionHeaderSize)});
  }
  return options;
}

// The big-endian number that an option's value starts with; the caller checked that it is there.
template <std::unsigned_integral T>
T BigEndianValue(ByteSpan value) {
  const auto number = ByteReader(value).ReadBigEndian<T>();
  VORN_ASSERT(number);
  return *number;
}

// An option whose length counts its header and its fields; numbers go out big-endian.
template <typename... Fields>
void WriteOption(ByteWriter& options, uint8_t type, const Fields&... fields) {
  ByteWriter value;
  const auto write = [&value](const auto& field) {
    if constexpr (std::unsigned_integral<std::decay_t<decltype(field)>>)
      value.WriteBigEndian(field);
    else
      value.Write(field);
  };
  (write(fields), ...);
  options.Write(type).Write(static_cast<uint8_t>(kOptionHeaderSize + value.size()));
  options.Write(value.bytes());
}

Ipv4Address AddressOf(ByteSpan value) { return {value[0], value[1], value[2], value[3]}; }

// The line the log shows for an address option of the concentrator's own request.
void LogRequestedAddress(const Option& option) {
  const char* name = option.type == kIpAddress      ? "NCP_IP_ADDRESS"
                     : option.type == kPrimaryDns   ? "NCP_PRIMARY_DNS_ADDRESS"
                     : option.type == kSecondaryDns ? "NCP_SECONDARY_DNS_ADDRESS"
                                                    : nullptr;
  if (!name) return;
  const Ipv4Address address = AddressOf(option.value);
  DebugPrint("PPPoE %a IP = %d.%d.%d.%d", name, address[0], address[1], address[2], address[3]);
}

// The states whose packets LCP handles, as the log names them.
const char* LcpStateName(CpState state) {
  switch (state) {
    case CpState::kClosing: return "LCP Closing State";
    case CpState::kStopping: return "LCP Stopping State";
    case CpState::kReqSent: return "LCP Req Sent State";
    case CpState::kAckRcvd: return "LCP Ack Rcvd State";
    case CpState::kAckSent: return "LCP Ack Sent State";
    case CpState::kOpened: return "LCP Open State";
    default: return nullptr;
  }
}

bool IsFailedState(CpState state) {
  return state == CpState::kStarting || state == CpState::kClosed || state == CpState::kStopped;
}

}  // namespace

PppLink::PppLink(PppCredentials credentials, Sender send, Random random)
    : credentials_(std::move(credentials)), send_(std::move(send)), random_(std::move(random)) {
  VORN_ASSERT(credentials_.name.size() <= kMaxCredentialLength);
  VORN_ASSERT(credentials_.password.size() <= kMaxCredentialLength);
  DebugPrint("PPP Environment Init");
  do lcp_.magic = random_();
  while (lcp_.magic == 0);
}

void PppLink::Open() {
  DebugPrint("!!PPP LCP Configure Request!!");
  // The link stage's request always goes out.
  VORN_ASSERT(!IsError(CheckPppOutput()));
}

// The request that belongs to the stage we are in; what needs the open link waits for it.
EFI_STATUS PppLink::CheckPppOutput() {
  DebugPrint("Check PPP Output");
  if (stage_ == Stage::kLink) {
    DebugPrint("PPP LCP Configure Request");
    LCP_Send_Config_Req();
    return EFI_SUCCESS;
  }
  if (lcp_.state != CpState::kOpened) return EFI_INVALID_PARAMETER;
  if (stage_ != Stage::kAuthentication) {
    NCP_IP_Send_Config_Req();
  } else if (auth_ == AuthProtocol::kPap) {
    PAP_Send_Authentication();
  }  // With CHAP the concentrator's challenge comes first.
  return EFI_SUCCESS;
}

std::optional<PppLink::Packet> PppLink::ParsePacket(ByteSpan bytes) {
  ByteReader in(bytes);
  const auto code = in.Read<uint8_t>();
  const auto identifier = in.Read<uint8_t>();
  const auto length = in.ReadBigEndian<uint16_t>();
  if (!code || !identifier || !length || *length < kHeaderSize || *length > bytes.size()) {
    return std::nullopt;
  }
  return Packet{*code, *identifier, bytes.subspan(kHeaderSize, *length - kHeaderSize),
                bytes.first(*length)};
}

size_t PppLink::Room() const { return std::min(lcp_.mru, lcp_.peer_mru) - kHeaderSize; }

void PppLink::Send(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
  data = data.first(std::min(data.size(), Room()));  // Quotes never grow beyond the MRU.
  ByteWriter packet;
  packet.Write(code)
      .Write(identifier)
      .WriteBigEndian(static_cast<uint16_t>(data.size() + kHeaderSize));
  packet.Write(data);
  send_(protocol, packet.bytes());
}

void PppLink::Arm(Retry& retry, uint8_t identifier) {
  const uint8_t sent = retry.armed ? retry.sent : 0;
  retry = {
      .armed = true, .identifier = identifier, .ticks = 0, .sent = static_cast<uint8_t>(sent + 1)};
}

// True when the request is due again; a request sent its last time fails the link.
bool PppLink::TickRetry(Retry& retry) {
  if (!retry.armed || ++retry.ticks < kTicksPerRetry) return false;
  retry.ticks = 0;
  return true;
}

void PppLink::Fail(PppFailure failure) {
  if (failure_ != PppFailure::kNone) return;
  DebugPrint("PPP failure %d", ToUnderlying(failure));
  failure_ = failure;
  lcp_.retry.armed = ipcp_.retry.armed = pap_.armed = chap_wait_.armed = false;
}

void PppLink::Tick() {
  if (failure_ != PppFailure::kNone || stage_ == Stage::kDone) return;
  if (IsFailedState(lcp_.state)) return Fail(PppFailure::kLcp);
  if (IsFailedState(ipcp_.state)) return Fail(PppFailure::kIpcp);
  const auto retry = [this](Retry& retry, PppFailure failure, auto resend) {
    if (!TickRetry(retry)) return;
    if (retry.sent >= kMaxSends) return Fail(failure);
    if (IsError(resend())) ++retry.sent;  // Nothing went out; the turn still counts.
  };
  // A request that timed out is sent again, and an Ack of the old one no longer counts.
  retry(lcp_.retry, PppFailure::kLcp, [this] {
    LCP_Send_Config_Req();
    return EFI_SUCCESS;
  });
  if (lcp_.state == CpState::kAckRcvd && lcp_.retry.ticks == 0) lcp_.state = CpState::kReqSent;
  retry(pap_, PppFailure::kPap, [this] { return CheckPppOutput(); });
  retry(chap_wait_, PppFailure::kChap, [] { return EFI_NOT_READY; });
  retry(ipcp_.retry, PppFailure::kIpcp, [this] { return CheckPppOutput(); });
  if (ipcp_.state == CpState::kAckRcvd && ipcp_.retry.ticks == 0) ipcp_.state = CpState::kReqSent;
}

void PppLink::PPP_Frame_Interpret(uint16_t protocol, ByteSpan bytes) {
  if (failure_ != PppFailure::kNone) return;
  const auto packet = ParsePacket(bytes);
  switch (static_cast<PppProtocol>(protocol)) {
    case PppProtocol::kIpv4: return;  // The platform's driver carries IPv4, not the client.
    case PppProtocol::kLcp:
      if (packet) PPP_LCP_Interpret(*packet);
      return;
    case PppProtocol::kIpcp:
      if (packet) PPP_NCP_IP_Interpret(*packet);
      return;
    case PppProtocol::kPap:
      if (packet) PPP_PAP_Interpret(*packet);
      return;
    case PppProtocol::kChap:
      DebugPrint("PPP_CHAP_Interpret");
      if (packet) ReceiveChap(*packet);
      return;
  }
  if (lcp_.state == CpState::kOpened) LCP_Send_Protocol_Reject(protocol, bytes);
}

// Our Configure-Request: the MRU while the peer takes it, and the magic number.
void PppLink::LCP_Send_Config_Req() {
  DebugPrint("LCP Send Config Req");
  ByteWriter options;
  if (lcp_.send_mru) WriteOption(options, kMru, lcp_.mru);
  if (lcp_.magic != 0) WriteOption(options, kMagicNumber, lcp_.magic);
  const uint8_t identifier = ++ppp_identifier_;
  Arm(lcp_.retry, identifier);
  Send(PppProtocol::kLcp, kConfigureRequest, identifier, options.bytes());
}

void PppLink::NCP_IP_Send_Config_Req() {
  DebugPrint("NCP_IP_Send_Config_Req");
  ByteWriter options;
  WriteOption(options, kIpAddress, ipcp_.address);
  if (ipcp_.ask_primary_dns) WriteOption(options, kPrimaryDns, ipcp_.primary_dns);
  if (ipcp_.ask_secondary_dns) WriteOption(options, kSecondaryDns, ipcp_.secondary_dns);
  const uint8_t identifier = ++ppp_identifier_;
  Arm(ipcp_.retry, identifier);
  Send(PppProtocol::kIpcp, kConfigureRequest, identifier, options.bytes());
}

void PppLink::PAP_Send_Authentication() {
  DebugPrint("PAP Send Authentication");
  SecretBytes data;
  data.push_back(static_cast<uint8_t>(credentials_.name.size()));
  data.insert(data.end(), credentials_.name.begin(), credentials_.name.end());
  data.push_back(static_cast<uint8_t>(credentials_.password.size()));
  data.insert(data.end(), credentials_.password.begin(), credentials_.password.end());
  const uint8_t identifier = ++ppp_identifier_;
  Arm(pap_, identifier);
  Send(PppProtocol::kPap, kAuthenticateRequest, identifier, data);
}

// An answer carries the identifier of the last request we sent, even once that was acknowledged.
bool PppLink::IsAnswerToUs(const Automaton& automaton, const Packet& packet) const {
  return automaton.retry.sent > 0 && packet.identifier == automaton.retry.identifier;
}

void PppLink::PPP_LCP_Interpret(const Packet& packet) {
  DebugPrint("LCPCurrentState = %x", ToUnderlying(lcp_.state));
  DebugPrint("PPP_LCP_Interpret");
  const bool was_open = lcp_.state == CpState::kOpened;
  ReceiveLcp(packet);
  if (was_open && lcp_.state != CpState::kOpened) LinkDown();
}

void PppLink::ReceiveLcp(const Packet& packet) {
  const CpState state = lcp_.state;
  if (const char* name = LcpStateName(state)) {
    DebugPrint("%a", name);
    DebugPrint("received LCP code is %d", packet.code);
  }
  if (state == CpState::kClosing || state == CpState::kStopping)
    return ReceiveLcpWhileEnding(packet);
  if (state < CpState::kReqSent) return;

  switch (packet.code) {
    case kConfigureRequest: return OnLcpRequest(packet);
    case kConfigureAck: return OnConfigureAck(lcp_, packet, &PppLink::LCP_Send_Config_Req);
    case kConfigureNak:
    case kConfigureReject: return OnLcpNakOrReject(packet);
    case kTerminateRequest: return OnLcpTerminateRequest(packet);
    case kTerminateAck: return OnTerminateAck(lcp_, &PppLink::LCP_Send_Config_Req);
    case kCodeReject: return OnLcpCodeReject();
    case kProtocolReject: ++lcp_.discarded; return;  // Nothing we speak is optional.
    case kEchoRequest: return LCP_Send_Echo_Reply(packet);
    case kEchoReply: return OnLcpEchoReply(packet);
    case kDiscardRequest: ++lcp_.discarded; return;
    default: return LCP_Send_Code_Reject(PppProtocol::kLcp, packet);
  }
}

// While the link is going down only its end is answered.
void PppLink::ReceiveLcpWhileEnding(const Packet& packet) {
  CpState& state = lcp_.state;
  const bool closing = state == CpState::kClosing;
  switch (packet.code) {
    case kTerminateRequest:
      LCP_Send_Terminate_Ack(PppProtocol::kLcp, packet);
      if (!closing) state = CpState::kStarting;
      return;
    case kTerminateAck:
    case kCodeReject: state = closing ? CpState::kClosed : CpState::kStopped; return;
    case kConfigureRequest:
    case kConfigureAck:
    case kConfigureNak:
    case kConfigureReject:
    case kProtocolReject:
    case kEchoRequest:
    case kDiscardRequest: ++lcp_.discarded; return;
    default: return LCP_Send_Code_Reject(PppProtocol::kLcp, packet);
  }
}

void PppLink::OnLcpRequest(const Packet& packet) {
  // A request whose options do not fit is discarded before it can move the automaton.
  if (!ParseOptions(packet.data)) return;
  if (lcp_.state == CpState::kOpened) LCP_Send_Config_Req();
  AfterPeerRequest(lcp_, LCP_Configure_Req_Check(packet), &PppLink::LinkOpened,
                   "Dravo Set LCPCurrentState to OPENED");
}

// The peer's word on our request: take its value or drop the option, and ask again.
void PppLink::OnLcpNakOrReject(const Packet& packet) {
  if (!IsAnswerToUs(lcp_, packet) || !ParseOptions(packet.data)) return;
  if (packet.code == kConfigureNak)
    LCP_Configure_Nak_Check(packet);
  else
    LCP_Configure_Reject_Check(packet);
  LCP_Send_Config_Req();
  CpState& state = lcp_.state;
  if (state == CpState::kAckRcvd || state == CpState::kOpened) state = CpState::kReqSent;
}

void PppLink::OnLcpTerminateRequest(const Packet& packet) {
  DebugPrint("LCP Terminate-Request received");
  LCP_Send_Terminate_Ack(PppProtocol::kLcp, packet);
  CpState& state = lcp_.state;
  state = state == CpState::kOpened ? CpState::kStopping : CpState::kReqSent;
  Fail(PppFailure::kLcp);
}

// The peer does not know a code that LCP needs: the link cannot work.
void PppLink::OnLcpCodeReject() {
  CpState& state = lcp_.state;
  if (state != CpState::kOpened) {
    state = CpState::kStopped;
    return;
  }
  LCP_Send_Terminate_Req(PppProtocol::kLcp);
  state = CpState::kStopping;
}

// LCP's builder ends IPCP too, under IPCP's protocol.
void PppLink::LCP_Send_Terminate_Req(PppProtocol protocol) {
  Send(protocol, kTerminateRequest, ++ppp_identifier_, {});
}

void PppLink::OnLcpEchoReply(const Packet& packet) {
  if (lcp_.state == CpState::kOpened)
    lcp_.echo_count = 0;
  else
    LCP_Send_Code_Reject(PppProtocol::kLcp, packet);
}

void PppLink::OnConfigureAck(Automaton& automaton, const Packet& packet,
                             void (PppLink::*resend)()) {
  if (!IsAnswerToUs(automaton, packet)) return;
  CpState& state = automaton.state;
  const bool lcp = &automaton == &lcp_;
  switch (state) {
    case CpState::kReqSent: state = CpState::kAckRcvd; return;
    case CpState::kAckSent:
      return lcp ? LinkOpened("Set LCPCurrentState to OPEND")
                 : NetworkOpened("IPCP Current State = OPENED");
    case CpState::kAckRcvd:
    case CpState::kOpened:
      (this->*resend)();
      state = CpState::kReqSent;
      return;
    default: return;
  }
}

void PppLink::AfterPeerRequest(Automaton& automaton, bool acked, Opened opened, const char* log) {
  CpState& state = automaton.state;
  if (state == CpState::kReqSent && acked) {
    state = CpState::kAckSent;
  } else if (state == CpState::kAckRcvd && acked) {
    (this->*opened)(log);
  } else if (state == CpState::kAckSent && !acked) {
    state = CpState::kReqSent;
  } else if (state == CpState::kOpened) {
    state = acked ? CpState::kAckSent : CpState::kReqSent;
  }
}

void PppLink::OnTerminateAck(Automaton& automaton, void (PppLink::*resend)()) {
  if (automaton.state == CpState::kAckRcvd) automaton.state = CpState::kReqSent;
  if (automaton.state != CpState::kOpened) return;
  (this->*resend)();
  automaton.state = CpState::kReqSent;
}

bool PppLink::LCP_Configure_Req_Check(const Packet& packet) {
  DebugPrint("LCP_Configure_Req_Check");
  const auto options = ParseOptions(packet.data);
  VORN_ASSERT(options);  // The caller discarded a request that does not parse.
  ByteWriter naks, rejects;
  for (const Option& option : *options) {
    const ByteSpan value = option.value;
    switch (option.type) {
      case kMru: {
        if (value.size() != sizeof(uint16_t)) {
          rejects.Write(option.whole);
          break;
        }
        // A PPPoE frame carries no more than 1492 bytes of PPP: a larger MRU is talked down.
        const auto mru = BigEndianValue<uint16_t>(value);
        if (mru > kPppoeMru) {
          WriteOption(naks, kMru, kPppoeMru);
          break;
        }
        lcp_.peer_mru = std::max(mru, kMinMru);
        break;
      }
      case kAuthentication: {
        const uint16_t protocol = ByteReader(value).ReadBigEndian<uint16_t>().ValueOr(0);
        if (protocol == ToUnderlying(PppProtocol::kChap) && value.size() == 3 &&
            value[2] == kChapMd5) {
          DebugPrint("PPP_CHAP_PROTOCOL");
          auth_ = AuthProtocol::kChap;
        } else if (protocol == ToUnderlying(PppProtocol::kPap) && value.size() == 2) {
          DebugPrint("PPP_PAP_PROTOCOL");
          auth_ = AuthProtocol::kPap;
        } else if (protocol == ToUnderlying(PppProtocol::kChap)) {
          WriteOption(naks, kAuthentication, ToUnderlying(PppProtocol::kChap), kChapMd5);
        } else {
          WriteOption(naks, kAuthentication, ToUnderlying(PppProtocol::kPap));
        }
        break;
      }
      case kMagicNumber:
        if (value.size() == kMagicSize && BigEndianValue<uint32_t>(value) == lcp_.magic)
          WriteOption(naks, kMagicNumber, random_());
        break;
      // Ethernet has neither an async control map nor the HDLC framing that the compressions
      // and another FCS would change, so PPPoE rejects them; so does anything we do not know.
      default: rejects.Write(option.whole); break;
    }
  }
  // A Nak goes first; the peer hears of the rejected options once it sends them again.
  if (naks.size() > 0) {
    LCP_Send_Nak(packet, naks.bytes());
    return false;
  }
  if (rejects.size() > 0) {
    LCP_Send_Reject(PppProtocol::kLcp, packet, rejects.bytes());
    return false;
  }
  LCP_Send_Ack(PppProtocol::kLcp, packet);
  return true;
}

// The answers go out under the protocol of the request they answer, LCP's or IPCP's.
void PppLink::LCP_Send_Ack(PppProtocol protocol, const Packet& packet) {
  DebugPrint("LCP Send ACK Message");
  Send(protocol, kConfigureAck, packet.identifier, packet.data);
}

// A Nak or Reject list that the MRU cannot carry is cut after its last whole option; the peer
// hears of the rest once it asks again.
ByteSpan PppLink::WholeOptionsWithin(ByteSpan options) const {
  const auto parsed = ParseOptions(options);
  VORN_ASSERT(parsed);  // We built the list of whole options.
  size_t kept = 0;
  for (const Option& option : *parsed) {
    if (kept + option.whole.size() > Room()) break;
    kept += option.whole.size();
  }
  return options.first(kept);
}

void PppLink::LCP_Send_Nak(const Packet& packet, ByteSpan options) {
  DebugPrint("LCP Send NACK Message");
  Send(PppProtocol::kLcp, kConfigureNak, packet.identifier, WholeOptionsWithin(options));
}

void PppLink::LCP_Send_Reject(PppProtocol protocol, const Packet& packet, ByteSpan options) {
  Send(protocol, kConfigureReject, packet.identifier, WholeOptionsWithin(options));
}

void PppLink::LCP_Configure_Nak_Check(const Packet& packet) {
  const auto options = ParseOptions(packet.data);
  if (!options) return;
  for (const Option& option : *options) {
    if (option.type == kMru && option.value.size() == sizeof(uint16_t)) {
      lcp_.mru = std::clamp(BigEndianValue<uint16_t>(option.value), kMinMru, kPppoeMru);
    } else if (option.type == kMagicNumber) {
      do lcp_.magic = random_();
      while (lcp_.magic == 0);
    }
  }
}

void PppLink::LCP_Configure_Reject_Check(const Packet& packet) {
  const auto options = ParseOptions(packet.data);
  if (!options) return;
  for (const Option& option : *options) {
    if (option.type == kMru) lcp_.send_mru = false;
    if (option.type == kMagicNumber) lcp_.magic = 0;
  }
}

void PppLink::LCP_Send_Echo_Reply(const Packet& packet) {
  if (packet.data.size() < kMagicSize) return;
  DebugPrint("LCP Send Echo Reply");
  ByteWriter data;
  data.WriteBigEndian(lcp_.magic).Write(packet.data.subspan(kMagicSize));
  Send(PppProtocol::kLcp, kEchoReply, packet.identifier, data.bytes());
}

void PppLink::LCP_Send_Code_Reject(PppProtocol protocol, const Packet& packet) {
  Send(protocol, kCodeReject, packet.identifier, packet.whole);
}

// It carries the identifier of the packet it rejects.
void PppLink::LCP_Send_Protocol_Reject(uint16_t protocol, ByteSpan packet) {
  ByteWriter data;
  data.WriteBigEndian(protocol).Write(packet);
  const uint8_t identifier = packet.size() > 1 ? packet[1] : 0;
  Send(PppProtocol::kLcp, kProtocolReject, identifier, data.bytes());
}

void PppLink::LCP_Send_Terminate_Ack(PppProtocol protocol, const Packet& packet) {
  Send(protocol, kTerminateAck, packet.identifier, packet.data);
}

void PppLink::LinkOpened(const char* log) {
  DebugPrint("%a", log);
  lcp_.state = CpState::kOpened;
  lcp_.retry.armed = false;
  lcp_.echo_count = 0;
  if (stage_ != Stage::kLink) return;
  stage_ = Stage::kAuthentication;
  switch (auth_) {
    case AuthProtocol::kPap:
      DebugPrint("!!PPP PAP Configure Request!!");
      VORN_ASSERT(!IsError(CheckPppOutput()));  // LCP is open: it goes out.
      return;
    case AuthProtocol::kChap:
      DebugPrint("!!PPP CHAP Configure Request!!");
      Arm(chap_wait_, 0);
      return;
    case AuthProtocol::kNone: return AuthenticationDone();
  }
}

// What rides on the link stops with it: IPCP waits, and once LCP is open again we authenticate
// and ask for our address anew.
void PppLink::LinkDown() {
  if (stage_ == Stage::kLink) return;
  DebugPrint("LCP left Opened: authentication and IPCP start over once it opens again");
  stage_ = Stage::kLink;
  pap_.armed = chap_wait_.armed = false;
  ipcp_.state = CpState::kInitial;
  ipcp_.retry.armed = false;
}

void PppLink::PPP_PAP_Interpret(const Packet& packet) {
  DebugPrint("PPP_PAP_Interpret");
  if (!pap_.armed || packet.identifier != pap_.identifier) return;
  if (packet.code == kAuthenticateAck) {
    DebugPrint("Authentication Success");
    DebugPrint("IPCP CurrentState set to REQ_SENT");
    pap_.armed = false;
    AuthenticationDone();
  } else if (packet.code == kAuthenticateNak) {
    Fail(PppFailure::kPap);
  }
}

// The MD5 of the identifier, our password and the challenge, then our name.
void PppLink::CHAP_Send_Response(const Packet& challenge_packet) {
  const ByteSpan data = challenge_packet.data;
  if (data.empty() || data[0] > data.size() - 1) return;
  const ByteSpan challenge = data.subspan(1, data[0]);
  // The log shows neither the password's length nor the input's, which would give it away.
  SecretBytes input = {challenge_packet.identifier};
  input.insert(input.end(), credentials_.password.begin(), credentials_.password.end());
  input.insert(input.end(), challenge.begin(), challenge.end());
  const Md5Sum digest = MD5Digest(input);
  ByteWriter response;
  response.Write(static_cast<uint8_t>(digest.size())).Write(digest).Write(credentials_.name);
  Send(PppProtocol::kChap, kResponse, challenge_packet.identifier, response.bytes());
}

void PppLink::ReceiveChap(const Packet& packet) {
  if (lcp_.state != CpState::kOpened || auth_ != AuthProtocol::kChap) return;
  switch (packet.code) {
    case kChallenge: return CHAP_Send_Response(packet);
    case kSuccess:
      if (stage_ != Stage::kAuthentication) return;  // A later challenge's verdict.
      chap_wait_.armed = false;
      return AuthenticationDone();
    case kFailure: return Fail(PppFailure::kChap);  // Session logs it.
    default: return;
  }
}

void PppLink::AuthenticationDone() {
  stage_ = Stage::kNetwork;
  DebugPrint("!!PPP IPCP Configure Request!!");
  ipcp_.state = CpState::kReqSent;
  // Should the link have gone back to negotiating meanwhile, the timer sends it once it is open.
  if (IsError(CheckPppOutput())) Arm(ipcp_.retry, 0);
}

void PppLink::NetworkOpened(const char* log) {
  if (log) DebugPrint("%a", log);
  ipcp_.state = CpState::kOpened;
  ipcp_.retry.armed = false;
  stage_ = Stage::kDone;
  // The client's sessions were opened on the first address; on another one they cannot go on.
  if (!first_address_) first_address_ = ipcp_.address;
  if (*first_address_ != ipcp_.address) {
    DebugPrint("IPCP opened again with another address");
    Fail(PppFailure::kIpcp);
  }
}

void PppLink::PPP_NCP_IP_Interpret(const Packet& packet) {
  DebugPrint("PPP NCP IP Interpret");
  CpState& state = ipcp_.state;
  if (state == CpState::kStopping) return ReceiveIpcpWhileStopping(packet);
  if (state < CpState::kReqSent) return;
  if (state == CpState::kReqSent) DebugPrint("NCP_IP_Req_Sent_State");
  if (state == CpState::kAckSent) {
    DebugPrint("NCP_IP_Ack_Sent_State");
    DebugPrint("NCP_IP_Ack_Sent_State before switch");
  }
  const bool fits = ParseOptions(packet.data).has_value();

  switch (packet.code) {
    case kConfigureRequest: {
      if (!fits) return;
      if (state == CpState::kOpened) NCP_IP_Send_Config_Req();
      return AfterPeerRequest(ipcp_, NCP_Configure_Req_Check(packet), &PppLink::NetworkOpened,
                              nullptr);
    }
    case kConfigureAck: return OnConfigureAck(ipcp_, packet, &PppLink::NCP_IP_Send_Config_Req);
    case kConfigureNak: {
      if (!IsAnswerToUs(ipcp_, packet) || !fits) return;
      NCP_Configure_Nak_Check(packet);
      NCP_IP_Send_Config_Req();
      if (state == CpState::kAckRcvd || state == CpState::kOpened) state = CpState::kReqSent;
      return;
    }
    case kConfigureReject:
      if (!IsAnswerToUs(ipcp_, packet) || !fits) return;
      if (!NCP_IP_Configure_Reject_Check(packet)) {
        // Without an address there is no network.
        if (state == CpState::kOpened) {
          LCP_Send_Terminate_Req(PppProtocol::kIpcp);
          state = CpState::kStopping;
        } else {
          state = lcp_.state = CpState::kStopped;
        }
        return Fail(PppFailure::kIpcp);
      }
      NCP_IP_Send_Config_Req();
      if (state == CpState::kAckRcvd || state == CpState::kOpened) state = CpState::kReqSent;
      return;
    case kTerminateRequest:
      LCP_Send_Terminate_Ack(PppProtocol::kIpcp, packet);
      state = state == CpState::kOpened ? CpState::kStopping : CpState::kReqSent;
      return Fail(PppFailure::kIpcp);
    case kTerminateAck: return OnTerminateAck(ipcp_, &PppLink::NCP_IP_Send_Config_Req);
    default: return LCP_Send_Code_Reject(PppProtocol::kIpcp, packet);
  }
}

// Our Terminate-Request is out: only the end of IPCP is answered, and it takes LCP along.
void PppLink::ReceiveIpcpWhileStopping(const Packet& packet) {
  CpState& state = ipcp_.state;
  switch (packet.code) {
    case kTerminateRequest:
      LCP_Send_Terminate_Ack(PppProtocol::kIpcp, packet);
      state = lcp_.state = CpState::kStarting;
      return;
    case kTerminateAck: state = lcp_.state = CpState::kStopped; return;
    case kConfigureReject:
      if (ParseOptions(packet.data) && NCP_IP_Configure_Reject_Check(packet))
        state = lcp_.state = CpState::kStopped;
      return;
    case kConfigureRequest:
    case kConfigureAck:
    case kConfigureNak:
    case kEchoReply: ++lcp_.discarded; return;
    default: return LCP_Send_Code_Reject(PppProtocol::kIpcp, packet);
  }
}

// The concentrator's own address is its business: it is acknowledged and not copied into ours.
bool PppLink::NCP_Configure_Req_Check(const Packet& packet) {
  DebugPrint("NCP_Configure_Req_Check");
  const auto options = ParseOptions(packet.data);
  VORN_ASSERT(options);  // The caller discarded a request that does not parse.
  ByteWriter rejects;
  for (const Option& option : *options) {
    const bool is_address = option.value.size() == kAddressOptionSize - kOptionHeaderSize;
    if (is_address) LogRequestedAddress(option);
    switch (option.type) {
      case kIpAddress:
        if (!is_address) rejects.Write(option.whole);
        break;
      case kPrimaryDns:
      case kSecondaryDns: {
        if (!is_address || AddressOf(option.value) == kAnyAddress) {
          rejects.Write(option.whole);
          break;
        }
        (option.type == kPrimaryDns ? ipcp_.primary_dns : ipcp_.secondary_dns) =
            AddressOf(option.value);
        break;
      }
      default: rejects.Write(option.whole); break;
    }
  }
  if (rejects.size() > 0) {
    LCP_Send_Reject(PppProtocol::kIpcp, packet, rejects.bytes());
    return false;
  }
  LCP_Send_Ack(PppProtocol::kIpcp, packet);
  return true;
}

// Takes the values the Nak suggests for what we asked. Other options in it are only hints, which
// we pass over: a Configure-Reject answers a request, never a Nak.
void PppLink::NCP_Configure_Nak_Check(const Packet& packet) {
  const auto options = ParseOptions(packet.data);
  VORN_ASSERT(options);  // The caller discarded a Nak that does not parse.
  for (const Option& option : *options) {
    const bool is_address = option.value.size() == kAddressOptionSize - kOptionHeaderSize;
    if (option.type == kIpAddress && is_address)
      ipcp_.address = AddressOf(option.value);
    else if (option.type == kPrimaryDns && is_address)
      ipcp_.primary_dns = AddressOf(option.value);
    else if (option.type == kSecondaryDns && is_address)
      ipcp_.secondary_dns = AddressOf(option.value);
    else
      DebugPrint("IPCP Nak: option %d passed over", option.type);
  }
}

// False when our address itself was rejected; a rejected DNS option is no longer asked for.
bool PppLink::NCP_IP_Configure_Reject_Check(const Packet& packet) {
  DebugPrint("NCP_IP_Configure_Reject_Check");
  DebugPrint("(LCP_PACKET *)PacketBuffer)->Identifier = %x", packet.identifier);
  DebugPrint("LCPService->ReceiveIdentifier = %x", packet.identifier);
  const size_t all_length = packet.data.size();
  DebugPrint("[NCP_IP_Configure_Reject_Check] ALLTypeLength = %x", all_length);
  const auto options = ParseOptions(packet.data);
  VORN_ASSERT(options);  // The caller discarded a Reject that does not parse.
  bool address_kept = true;
  for (const Option& option : *options) {
    const size_t index = static_cast<size_t>(option.whole.data() - packet.data.data());
    switch (option.type) {
      case kIpAddress:
        DebugPrint("[NCP_IP_Configure_Reject_Check] NCP_IP_ADDRESS, Index = %x, ALLTypeLength = %x",
                   index, all_length);
        address_kept = false;
        break;
      case kPrimaryDns:
        DebugPrint(
            "[NCP_IP_Configure_Reject_Check] NCP_PRIMARY_DNS_ADDRESS, Index = %x, ALLTypeLength "
            "= %x",
            index, all_length);
        ipcp_.ask_primary_dns = false;
        break;
      case kSecondaryDns:
        DebugPrint(
            "[NCP_IP_Configure_Reject_Check] NCP_SECONDARY_DNS_ADDRESS, Index = %x, "
            "ALLTypeLength = %x",
            index, all_length);
        ipcp_.ask_secondary_dns = false;
        break;
      default: {
        DebugPrint("*(PacketBuffer + Index) = %x", option.type);
        const Ipv4Address shown =
            option.value.size() >= sizeof(Ipv4Address) ? AddressOf(option.value) : kAnyAddress;
        DebugPrint(
            "[NCP_IP_Configure_Reject_Check] default, IP = %d.%d.%d.%d, Index = %x, "
            "NCPData->Length = %x, ALLTypeLength = %x",
            shown[0], shown[1], shown[2], shown[3], index, option.whole.size(), all_length);
        break;
      }
    }
  }
  DebugPrint("[NCP_IP_Configure_Reject_Check] Status = %x",
             address_kept ? EFI_SUCCESS : EFI_UNSUPPORTED);
  return address_kept;
}

}  // namespace vorn::net
