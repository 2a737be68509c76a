// How IPv4 rides in a PPPoE session on the wire: the Ethernet frames that the network stack sends
// and expects, turned into the session's frames and back. The concentrator is the only peer of a
// point-to-point link, so every address that the stack asks for is answered with its MAC here.
#pragma once

#include <optional>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/protocols/pppoe_session.h"

namespace vorn::board {

enum class EtherType : uint16_t { kIpv4 = 0x0800, kArp = 0x0806 };

inline constexpr size_t kEthernetHeaderSize = 14;
// What is left of an Ethernet payload after the PPPoE header and the PPP protocol field.
inline constexpr size_t kSessionMtu = 1492;

// The EtherType of a whole Ethernet frame, if it has a header.
std::optional<uint16_t> EtherTypeOf(ByteSpan frame);

// The session frame that carries an IPv4 frame's packet to the concentrator. A packet over the
// session's MTU is refused rather than cut.
Result<Bytes> WrapIpv4(const VornPppoeData& session, ByteSpan frame);

// Turns, in place, a frame of this session from its concentrator that holds IPv4 into the Ethernet
// frame that the stack expects, and gives its new length. Other frames are left as they are.
std::optional<size_t> UnwrapIpv4(const VornPppoeData& session, MutableByteSpan frame);

// The reply to an ARP request, as the concentrator would give it. Probes for an address of our own
// are not answered, so that the stack does not take its own address for a conflict.
std::optional<Bytes> AnswerArp(const VornPppoeData& session, ByteSpan frame);

// Lowers the maximum segment size that a TCP SYN in this IPv4 packet offers to what fits in the
// session, so that neither side sends a segment that the link cannot carry.
void ClampMss(MutableByteSpan packet);

}  // namespace vorn::board
