#include "update/net/pppoe_client.h"

#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

enum DiscoveryCode : uint8_t {
  kSessionData = 0x00,
  kPado = 0x07,
  kPadi = 0x09,
  kPadr = 0x19,
  kPads = 0x65,
  kPadt = 0xA7,
};

enum TagType : uint16_t {
  kEndOfList = 0x0000,
  kServiceName = 0x0101,
  kAcName = 0x0102,
  kHostUniq = 0x0103,
  kAcCookie = 0x0104,
  kRelaySessionId = 0x0110,
  kServiceNameError = 0x0201,
  kAcSystemError = 0x0202,
  kGenericError = 0x0203,
};

constexpr uint8_t kVersionType = 0x11;
constexpr size_t kTagHeaderSize = 4;
constexpr size_t kProtocolSize = 2;
constexpr uint8_t kCompressedIpv4 = 0x21;

// The Ethernet and PPPoE headers of a frame, in the order of the wire.
struct PppoeHeader {
  MacAddress destination;
  MacAddress source;
  uint16_t ether_type;
  uint8_t version_type;
  uint8_t code;
  uint16_t session_id;
  uint16_t length;
};

Result<PppoeHeader> ReadPppoeHeader(ByteReader& in) {
  return PppoeHeader{.destination = TRY(in.Read<MacAddress>()),
                     .source = TRY(in.Read<MacAddress>()),
                     .ether_type = TRY(in.ReadBigEndian<uint16_t>()),
                     .version_type = TRY(in.Read<uint8_t>()),
                     .code = TRY(in.Read<uint8_t>()),
                     .session_id = TRY(in.ReadBigEndian<uint16_t>()),
                     .length = TRY(in.ReadBigEndian<uint16_t>())};
}

bool IsErrorTag(uint16_t type) {
  return type == kServiceNameError || type == kAcSystemError || type == kGenericError;
}

const char* ProtocolName(uint16_t protocol) {
  switch (static_cast<PppProtocol>(protocol)) {
    case PppProtocol::kLcp: return "LCP";
    case PppProtocol::kIpcp: return "IPCP";
    case PppProtocol::kPap: return "PAP";
    case PppProtocol::kChap: return "CHAP";
    case PppProtocol::kIpv4: return "IPv4";
  }
  return "other";
}

// The header and payload of a frame whose LENGTH fits it; any Ethernet padding is cut off.
std::optional<std::pair<PppoeHeader, ByteSpan>> PPPOE_CheckHeader(ByteSpan frame) {
  ByteReader in(frame);
  const auto header = ReadPppoeHeader(in);
  if (!header) {
    DebugPrint("Receive Discovery Packet Size Error");
    return std::nullopt;
  }
  if (header->version_type != kVersionType) {
    DebugPrint("Wrong Type: 0x%x", header->version_type);
    return std::nullopt;
  }
  const auto payload = in.Take(header->length);
  if (!payload) {
    DebugPrint("Wrong Length: %d", header->length);
    return std::nullopt;
  }
  return std::pair{*header, *payload};
}

// A tag that would carry the payload beyond what one frame holds is left out (EFI_ABORTED).
EFI_STATUS PPPOE_AddTag(ByteWriter& tags, uint16_t type, ByteSpan value) {
  if (tags.size() + kTagHeaderSize + value.size() > kMaxTagBytes) return EFI_ABORTED;
  tags.WriteBigEndian(type).WriteBigEndian(static_cast<uint16_t>(value.size())).Write(value);
  return EFI_SUCCESS;
}

}  // namespace

PppoeClient::PppoeClient(MacAddress own, std::string service_name, PppCredentials credentials,
                         Random random)
    : address_{.server = {}, .own = own, .session_id = 0},
      service_name_(std::move(service_name)),
      credentials_(std::move(credentials)),
      random_(std::move(random)) {}

PppoeFailure PppoeClient::failure() const {
  if (discovery_failure_ != PppoeFailure::kNone) return discovery_failure_;
  if (!link_) return PppoeFailure::kNone;
  return static_cast<PppoeFailure>(ToUnderlying(link_->failure()));
}

std::optional<Bytes> PppoeClient::NextOutgoing() {
  if (outgoing_.empty()) return std::nullopt;
  Bytes frame = std::move(outgoing_.front());
  outgoing_.pop_front();
  return frame;
}

Bytes PppoeClient::NewFrame(const MacAddress& destination, EtherType type, uint8_t code,
                            uint16_t session_id, ByteSpan payload) const {
  ByteWriter frame;
  frame.Write(destination).Write(address_.own).WriteBigEndian(ToUnderlying(type));
  frame.Write(kVersionType).Write(code).WriteBigEndian(session_id);
  frame.WriteBigEndian(static_cast<uint16_t>(payload.size())).Write(payload);
  DebugPrint(
      "PPPOE_Send_Frame: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x",
      ToUnderlying(type), kVersionType, code, session_id, payload.size());
  return frame.Take();
}

void PppoeClient::StartDiscovery() {
  DebugPrint("PPPOE Discovery Phase");
  discovery_failure_ = PppoeFailure::kNone;
  state_ = DiscoveryState::kPadiSent;
  resends_ = 0;
  PPPOE_Send_PADI();
}

void PppoeClient::StartSession() {
  if (state_ != DiscoveryState::kSession || !link_) return;
  link_->Open();
}

void PppoeClient::PPPOE_Send_PADI() {
  DebugPrint("PPPOE PADI");
  ByteWriter tags;
  // A tag that would not fit the frame is left out, and the frame goes without it.
  IgnoreError(PPPOE_AddTag(tags, kServiceName, AsBytes(service_name_)));
  ++host_uniq_;
  IgnoreError(PPPOE_AddTag(tags, kHostUniq, AsBytes(host_uniq_)));  // As above.
  outgoing_.push_back(NewFrame(kBroadcastMac, EtherType::kPppoeDiscovery, kPadi, 0, tags.bytes()));
}

void PppoeClient::PPPOE_Send_PADR() {
  DebugPrint("PPPOE PADR");
  ByteWriter tags;
  // A PADR names a service even when any will do: the tag is then empty. As in the PADI, a tag
  // that would not fit the frame is left out, and the frame goes without it.
  IgnoreError(PPPOE_AddTag(tags, kServiceName, AsBytes(service_name_)));
  ++host_uniq_;
  IgnoreError(PPPOE_AddTag(tags, kHostUniq, AsBytes(host_uniq_)));          // As above.
  if (ac_cookie_) IgnoreError(PPPOE_AddTag(tags, kAcCookie, *ac_cookie_));  // As above.
  // A relay between us and the concentrator finds its way back by the tag it added to the PADO.
  // As above.
  if (relay_session_id_) IgnoreError(PPPOE_AddTag(tags, kRelaySessionId, *relay_session_id_));
  outgoing_.push_back(
      NewFrame(address_.server, EtherType::kPppoeDiscovery, kPadr, 0, tags.bytes()));
}

void PppoeClient::PPPOE_Send_PADT() {
  DebugPrint("PPPOE PADT");
  outgoing_.push_back(
      NewFrame(address_.server, EtherType::kPppoeDiscovery, kPadt, address_.session_id, {}));
}

void PppoeClient::SendPpp(PppProtocol protocol, ByteSpan packet) {
  ByteWriter payload;
  payload.WriteBigEndian(ToUnderlying(protocol)).Write(packet);
  outgoing_.push_back(NewFrame(address_.server, EtherType::kPppoeSession, kSessionData,
                               address_.session_id, payload.bytes()));
}

void PppoeClient::PPPOETerminate() {
  DebugPrint("PPPOETerminate");
  if (state_ == DiscoveryState::kIdle) return;
  if (state_ == DiscoveryState::kSession) PPPOE_Send_PADT();
  state_ = DiscoveryState::kIdle;
  ac_name_.reset();
  ac_cookie_.reset();
  relay_session_id_.reset();
}

void PppoeClient::Tick() {
  switch (state_) {
    case DiscoveryState::kPadiSent:
    case DiscoveryState::kPadrSent:
      if (resends_ + 1 < kMaxDiscoverySends) {
        ++resends_;
        return state_ == DiscoveryState::kPadiSent ? PPPOE_Send_PADI() : PPPOE_Send_PADR();
      }
      DebugPrint("PPPOE Debug Message:%a retries exceeded",
                 state_ == DiscoveryState::kPadiSent ? "PADI" : "PADR");
      discovery_failure_ = PppoeFailure::kDiscovery;
      return PPPOETerminate();
    case DiscoveryState::kSession:
      if (link_) link_->Tick();
      return;
    default: return;
  }
}

void PppoeClient::Receive_PPPOE_Frame(ByteSpan frame) {
  const auto split = PPPOE_CheckHeader(frame);
  if (!split) return;
  const uint16_t type = split->first.ether_type;
  if (type == ToUnderlying(EtherType::kPppoeDiscovery)) return PPPOE_ReceiveDiscovery(frame);
  if (type == ToUnderlying(EtherType::kPppoeSession)) return PPPOE_ReceiveSession(frame);
}

std::optional<PppoeClient::Discovery> PppoeClient::ParseDiscovery(ByteSpan frame) {
  const auto split = PPPOE_CheckHeader(frame);
  if (!split) return std::nullopt;
  const auto& [header, payload] = *split;
  Discovery parsed{header.destination, header.source, header.code, header.session_id, {}};
  ByteReader in(payload);
  while (!in.AtEnd()) {
    const auto type = in.ReadBigEndian<uint16_t>();
    const auto length = in.ReadBigEndian<uint16_t>();
    if (!type || !length) {
      DebugPrint("Tags is Invalid");
      return std::nullopt;
    }
    if (*type == kEndOfList && *length == 0) break;
    const auto value = in.Take(*length);
    if (*type == kEndOfList || !value) {
      DebugPrint("Tags is Invalid");
      return std::nullopt;
    }
    DebugPrint("tag %04x, %d bytes", *type, *length);
    parsed.tags.push_back({*type, *value});
  }
  return parsed;
}

bool PppoeClient::HostUniqMatches(const Discovery& frame) const {
  const auto tag = std::ranges::find(frame.tags, uint16_t{kHostUniq}, &Tag::type);
  return tag != frame.tags.end() && std::ranges::equal(tag->value, AsBytes(host_uniq_));
}

void PppoeClient::PPPOE_ReceiveDiscovery(ByteSpan bytes) {
  DebugPrint("Receive Discovery Session");
  const auto frame = ParseDiscovery(bytes);
  if (!frame) return;
  if (frame->destination == kBroadcastMac && frame->code != kPadi) {
    DebugPrint("PADO Destion is broadcast address");
    return;
  }
  switch (frame->code) {
    case kPado: return PPPOE_Receive_PADO(*frame);
    case kPads: return PPPOE_Receive_PADS(*frame);
    case kPadt: return ReceivePadt(*frame);
    default: DebugPrint("PPPOE Debug Message: unkown packet code 0x%x", frame->code);
  }
}

void PppoeClient::PPPOE_Receive_PADO(const Discovery& frame) {
  DebugPrint("PPPOE Receive PADO");
  if (frame.session_id != 0 || state_ != DiscoveryState::kPadiSent) {
    DebugPrint("State Error: %d", ToUnderlying(state_));
    return;
  }
  std::optional<ByteSpan> ac_name, ac_cookie, relay_session_id;
  bool service_matches = false, error = false;
  for (const Tag& tag : frame.tags) {
    if (tag.type == kServiceName)
      service_matches |= std::ranges::equal(tag.value, AsBytes(service_name_));
    if (tag.type == kAcName) ac_name = tag.value;
    if (tag.type == kAcCookie) ac_cookie = tag.value;
    if (tag.type == kRelaySessionId) relay_session_id = tag.value;
    error |= IsErrorTag(tag.type);
  }
  if (!HostUniqMatches(frame))
    return DebugPrint("Host-Uniq does not match PPPOEService->PPPOEHostUniq = %x", host_uniq_);
  if (!ac_name) return DebugPrint("ACName == NULL");
  if (error) return DebugPrint("ERROR Type");
  if (!service_matches) return DebugPrint("CheckPassFlag = 0");
  // A second discovery keeps to the concentrator that the first one chose.
  if (ac_name_ && !std::ranges::equal(*ac_name_, *ac_name)) {
    return DebugPrint("AC Name different with earlier record");
  }
  if (ac_cookie_ && (!ac_cookie || !std::ranges::equal(*ac_cookie_, *ac_cookie))) {
    return DebugPrint("AC Cookie different with earlier record");
  }
  if (!ac_name_) ac_name_ = ToBytes(*ac_name);
  if (!ac_cookie_ && ac_cookie) ac_cookie_ = ToBytes(*ac_cookie);
  relay_session_id_.reset();
  if (relay_session_id) relay_session_id_ = ToBytes(*relay_session_id);
  address_.server = frame.source;
  state_ = DiscoveryState::kPadrSent;
  resends_ = 0;
  PPPOE_Send_PADR();
}

void PppoeClient::PPPOE_Receive_PADS(const Discovery& frame) {
  DebugPrint("PPPOE Receive PADS");
  if (state_ != DiscoveryState::kPadrSent || frame.source != address_.server) {
    DebugPrint("State Error: %d", ToUnderlying(state_));
    return;
  }
  const Tag* service = nullptr;  // The last one counts.
  for (const Tag& tag : frame.tags) {
    if (tag.type == kServiceName) service = &tag;
  }
  const bool error =
      std::ranges::any_of(frame.tags, [](const Tag& tag) { return IsErrorTag(tag.type); });
  if (!service || !HostUniqMatches(frame)) return DebugPrint("wrong Host-Uniq or no Service-Name");
  if (error) return DebugPrint("ErrorType");
  // Id 0 is reserved for the PADS that refuses a session, which carries an error tag.
  if (frame.session_id == 0) return DebugPrint("PADS with 0 session id");
  address_.session_id = frame.session_id;
  if (!service_name_.empty() && !std::ranges::equal(service->value, AsBytes(service_name_))) {
    state_ = DiscoveryState::kSession;  // So that the PADT goes out.
    discovery_failure_ = PppoeFailure::kDiscovery;
    return PPPOETerminate();
  }
  state_ = DiscoveryState::kSession;
  resends_ = 0;
  session_frames_ = 0;
  link_ = std::make_unique<PppLink>(
      credentials_, [this](PppProtocol protocol, ByteSpan packet) { SendPpp(protocol, packet); },
      random_);
}

void PppoeClient::ReceivePadt(const Discovery& frame) {
  DebugPrint("PPPOEReceivePADT");
  if (frame.session_id == 0 || state_ != DiscoveryState::kSession ||
      frame.source != address_.server) {
    DebugPrint("State Error: %d", ToUnderlying(state_));
    return;
  }
  if (frame.session_id != address_.session_id) return;
  // A concentrator that refused the password ends the session straight after: the first
  // failure is the one that counts.
  if (failure() == PppoeFailure::kNone) discovery_failure_ = PppoeFailure::kDiscovery;
  state_ = DiscoveryState::kTerminated;
}

void PppoeClient::PPPOE_ReceiveSession(ByteSpan bytes) {
  DebugPrint("Receive Session Phase");
  const auto split = PPPOE_CheckHeader(bytes);
  if (!split) return DebugPrint("Packet is Invalid");
  if (state_ != DiscoveryState::kSession || !link_) return;
  const auto& [header, payload] = *split;
  if (header.code != kSessionData) return DebugPrint("Session stage packet with non-0 code");
  if (header.session_id != address_.session_id) {
    return DebugPrint("Session id is no match");
  }
  if (header.source != address_.server) return DebugPrint("Packet not from expected server");
  if (header.destination != address_.own) return DebugPrint("Packet is not directly for us");
  if (payload.empty()) return;
  ++session_frames_;
  // A protocol field of one byte can only be IPv4's, which the platform's driver carries.
  if (payload[0] == kCompressedIpv4) return;
  if (payload.size() < kProtocolSize) return;
  const uint16_t protocol = *ByteReader(payload).ReadBigEndian<uint16_t>();  // Checked above.
  DebugPrint("PPP %a packet, %d bytes", ProtocolName(protocol), payload.size() - kProtocolSize);
  link_->PPP_Frame_Interpret(protocol, payload.subspan(kProtocolSize));
}

}  // namespace vorn::net
