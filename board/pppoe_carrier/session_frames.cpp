#include "board/pppoe_carrier/session_frames.h"

#include <algorithm>
#include <cstring>

#include "platform/base/byte_writer.h"

namespace vorn::board {
namespace {

using Mac = std::array<uint8_t, 6>;

// Ethernet.
constexpr size_t kSourceAt = 6;
constexpr size_t kEtherTypeAt = 12;
constexpr size_t kMinimumFrameSize = 60;  // Without the check sequence, as a card delivers it.

// PPPoE's session header and PPP's protocol field, right after the Ethernet header.
constexpr size_t kVersionTypeAt = kEthernetHeaderSize;
constexpr size_t kCodeAt = kVersionTypeAt + 1;
constexpr size_t kSessionAt = kCodeAt + 1;
constexpr size_t kLengthAt = kSessionAt + 2;
constexpr size_t kPppProtocolAt = kLengthAt + 2;
constexpr size_t kPppPayloadAt = kPppProtocolAt + 2;
constexpr size_t kPppProtocolSize = 2;

// ARP for IPv4 over Ethernet.
constexpr uint16_t kArpEthernet = 1;
constexpr uint8_t kMacSize = 6;
constexpr uint8_t kIpv4Size = 4;
constexpr uint16_t kArpRequest = 1;
constexpr uint16_t kArpReply = 2;
struct [[gnu::packed]] ArpPacket {
  uint8_t hardware_type[2];
  uint8_t protocol_type[2];
  uint8_t hardware_size;
  uint8_t protocol_size;
  uint8_t operation[2];
  Mac sender_mac;
  std::array<uint8_t, kIpv4Size> sender_ip;
  Mac target_mac;
  std::array<uint8_t, kIpv4Size> target_ip;
};
static_assert(sizeof(ArpPacket) == 28);

// IPv4 and TCP.
constexpr size_t kIpVersionAt = 0;
constexpr uint8_t kIpVersion4 = 4;
constexpr size_t kIpTotalLengthAt = 2;
constexpr size_t kIpFragmentAt = 6;
constexpr uint16_t kFragmentMask = 0x3FFF;  // More-fragments and the offset.
constexpr size_t kIpProtocolAt = 9;
constexpr uint8_t kTcp = 6;
constexpr size_t kIpSourceAt = 12;
constexpr size_t kIpAddressesSize = 8;
constexpr size_t kMinimumIpHeader = 20;
constexpr size_t kTcpOffsetAt = 12;
constexpr size_t kTcpFlagsAt = 13;
constexpr uint8_t kTcpSyn = 0x02;
constexpr size_t kTcpChecksumAt = 16;
constexpr size_t kMinimumTcpHeader = 20;
constexpr uint8_t kOptionEnd = 0;
constexpr uint8_t kOptionNop = 1;
constexpr uint8_t kOptionMss = 2;
constexpr uint8_t kMssOptionSize = 4;
constexpr uint16_t kSessionMss = kSessionMtu - kMinimumIpHeader - kMinimumTcpHeader;

uint16_t BigEndianAt(ByteSpan bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

void PutBigEndian(MutableByteSpan bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value >> 8);
  bytes[offset + 1] = static_cast<uint8_t>(value);
}

Mac MacAt(ByteSpan bytes, size_t offset) {
  Mac mac;
  std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(offset), mac.size(), mac.begin());
  return mac;
}

void WriteEthernetHeader(ByteWriter& out, const Mac& destination, const Mac& source,
                         uint16_t ether_type) {
  out.Write(destination).Write(source).WriteBigEndian(ether_type);
}

// The ones' complement sum of TCP's pseudo-header and segment.
uint16_t TcpChecksum(ByteSpan packet, size_t header_size) {
  const ByteSpan segment = packet.subspan(header_size);
  uint32_t sum = kTcp + static_cast<uint32_t>(segment.size());
  const auto add = [&sum](ByteSpan bytes) {
    for (size_t i = 0; i < bytes.size(); i += 2)
      sum += static_cast<uint32_t>(bytes[i] << 8 | (i + 1 < bytes.size() ? bytes[i + 1] : 0));
  };
  add(packet.subspan(kIpSourceAt, kIpAddressesSize));
  add(segment);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

}  // namespace

std::optional<uint16_t> EtherTypeOf(ByteSpan frame) {
  if (frame.size() < kEthernetHeaderSize) return std::nullopt;
  return BigEndianAt(frame, kEtherTypeAt);
}

Result<Bytes> WrapIpv4(const VornPppoeData& session, ByteSpan frame) {
  if (EtherTypeOf(frame) != ToUnderlying(EtherType::kIpv4)) return EFI_INVALID_PARAMETER;
  const ByteSpan packet = frame.subspan(kEthernetHeaderSize);
  if (packet.size() > kSessionMtu) return EFI_BAD_BUFFER_SIZE;
  ByteWriter out;
  WriteEthernetHeader(out, session.ServerAddress, session.ClientAddress, session.ether_type);
  const uint16_t session_id = session.session_id;  // Already in the order of the wire.
  out.Write(session.version_type).Write(session.code).Write(session_id);
  out.WriteBigEndian(static_cast<uint16_t>(kPppProtocolSize + packet.size()));
  out.WriteBigEndian(session.ppp_protocol).Write(packet);
  Bytes wrapped = out.Take();
  ClampMss(MutableByteSpan(wrapped).subspan(kPppPayloadAt));
  return wrapped;
}

std::optional<size_t> UnwrapIpv4(const VornPppoeData& session, MutableByteSpan frame) {
  if (frame.size() < kPppPayloadAt) return std::nullopt;
  uint16_t session_id;
  std::memcpy(&session_id, &frame[kSessionAt], sizeof(session_id));
  const bool ours = BigEndianAt(frame, kEtherTypeAt) == session.ether_type &&
                    MacAt(frame, kSourceAt) == session.ServerAddress &&
                    frame[kVersionTypeAt] == session.version_type &&
                    frame[kCodeAt] == session.code && session_id == session.session_id &&
                    BigEndianAt(frame, kPppProtocolAt) == session.ppp_protocol;
  const size_t length = BigEndianAt(frame, kLengthAt);
  // The length counts the protocol field; what lies past it is the card's padding.
  if (!ours || length < kPppProtocolSize || length > frame.size() - kPppProtocolAt)
    return std::nullopt;
  const size_t packet_size = length - kPppProtocolSize;
  std::memmove(&frame[kEthernetHeaderSize], &frame[kPppPayloadAt], packet_size);
  ByteWriter header;
  WriteEthernetHeader(header, session.ClientAddress, session.ServerAddress,
                      ToUnderlying(EtherType::kIpv4));
  std::ranges::copy(header.bytes(), frame.begin());
  ClampMss(frame.subspan(kEthernetHeaderSize, packet_size));
  return kEthernetHeaderSize + packet_size;
}

std::optional<Bytes> AnswerArp(const VornPppoeData& session, ByteSpan frame) {
  if (EtherTypeOf(frame) != ToUnderlying(EtherType::kArp) ||
      frame.size() < kEthernetHeaderSize + sizeof(ArpPacket))
    return std::nullopt;
  ArpPacket request;
  std::memcpy(&request, &frame[kEthernetHeaderSize], sizeof(request));
  constexpr std::array<uint8_t, kIpv4Size> kNoAddress{};
  const bool answerable = BigEndianAt(request.hardware_type, 0) == kArpEthernet &&
                          BigEndianAt(request.protocol_type, 0) == ToUnderlying(EtherType::kIpv4) &&
                          request.hardware_size == kMacSize && request.protocol_size == kIpv4Size &&
                          BigEndianAt(request.operation, 0) == kArpRequest &&
                          request.sender_ip != kNoAddress && request.target_ip != request.sender_ip;
  if (!answerable) return std::nullopt;
  ArpPacket reply = request;
  PutBigEndian(reply.operation, 0, kArpReply);
  reply.sender_mac = session.ServerAddress;
  reply.sender_ip = request.target_ip;
  reply.target_mac = request.sender_mac;
  reply.target_ip = request.sender_ip;
  ByteWriter out;
  WriteEthernetHeader(out, request.sender_mac, session.ServerAddress,
                      ToUnderlying(EtherType::kArp));
  out.Write(reply);
  out.WriteZeros(kMinimumFrameSize - out.size());
  return out.Take();
}

void ClampMss(MutableByteSpan packet) {
  if (packet.size() < kMinimumIpHeader || packet[kIpVersionAt] >> 4 != kIpVersion4) return;
  const size_t header_size = (packet[kIpVersionAt] & 0x0F) * 4u;
  const size_t total = BigEndianAt(packet, kIpTotalLengthAt);
  if (header_size < kMinimumIpHeader || total > packet.size() ||
      total < header_size + kMinimumTcpHeader || packet[kIpProtocolAt] != kTcp ||
      (BigEndianAt(packet, kIpFragmentAt) & kFragmentMask) != 0)
    return;
  packet = packet.first(total);
  const MutableByteSpan tcp = packet.subspan(header_size);
  const size_t tcp_header = (tcp[kTcpOffsetAt] >> 4) * 4u;
  if ((tcp[kTcpFlagsAt] & kTcpSyn) == 0 || tcp_header < kMinimumTcpHeader ||
      tcp_header > tcp.size())
    return;
  for (size_t at = kMinimumTcpHeader; at < tcp_header;) {
    const uint8_t kind = tcp[at];
    if (kind == kOptionEnd) return;
    if (kind == kOptionNop) {
      ++at;
      continue;
    }
    if (at + 1 >= tcp_header || tcp[at + 1] < 2 || tcp[at + 1] > tcp_header - at) return;
    if (kind == kOptionMss && tcp[at + 1] == kMssOptionSize) {
      if (BigEndianAt(tcp, at + 2) <= kSessionMss) return;
      PutBigEndian(tcp, at + 2, kSessionMss);
      PutBigEndian(tcp, kTcpChecksumAt, 0);
      PutBigEndian(tcp, kTcpChecksumAt, TcpChecksum(packet, header_size));
      return;
    }
    at += tcp[at + 1];
  }
}

}  // namespace vorn::board
