/*
 * Puts the PPPoE carrier between a caller and an in-memory network card and compares the frames on
 * both sides. The fixture installs the card, starts the carrier and then installs the session
 * data; after that, calls through the card's own function pointers pass through the carrier. Sent
 * frames end up in wire, incoming ones wait in arriving, and buffers given to the card wait in
 * held until GetStatus returns them. The helpers build frames byte by byte, so expected bytes do
 * not depend on the carrier's code. Tests also change the session in place and expect the next
 * frame to follow.
 */
#include <deque>
#include <optional>

#include <gmock/gmock.h>

#include "board/pppoe_carrier/session_frames.h"
#include "platform/base/global.h"
#include "platform/uefi/abi/network.h"
#include "platform/uefi/method.h"
#include "platform/uefi/protocol.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::board {

EFI_STATUS StartPppoeCarrier(EFI_HANDLE image);

namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr std::array<uint8_t, 6> kClient = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
constexpr std::array<uint8_t, 6> kServer = {0x02, 0xC0, 0x00, 0x00, 0x00, 0x01};
constexpr std::array<uint8_t, 6> kStranger = {0x02, 0xEE, 0x00, 0x00, 0x00, 0x09};
constexpr uint16_t kSessionId = 0x1234;
constexpr uint16_t kIpv4 = 0x0800;
constexpr uint16_t kSessionEther = 0x8864;
constexpr uint16_t kLcp = 0xC021;
// An Ethernet payload of 1500 less 6 bytes of PPPoE header and 2 of PPP protocol.
constexpr size_t kMtu = 1492;

// Builds the 14 bytes of an Ethernet header: destination, source, then the type with its high byte
// first, so 0x0800 becomes 08 00.
Bytes Header(const std::array<uint8_t, 6>& to, const std::array<uint8_t, 6>& from, uint16_t type) {
  Bytes frame(to.begin(), to.end());
  frame.insert(frame.end(), from.begin(), from.end());
  frame.push_back(static_cast<uint8_t>(type >> 8));
  frame.push_back(static_cast<uint8_t>(type));
  return frame;
}

// The head is taken by value, so the caller's bytes stay as they are and calls can be nested.
Bytes Joined(Bytes head, ByteSpan tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// A session frame as the concentrator sends it, padded as a card delivers it.
Bytes SessionFrame(ByteSpan payload, uint16_t protocol = 0x0021, uint16_t session = kSessionId,
                   const std::array<uint8_t, 6>& from = kServer, size_t padding = 0) {
  Bytes frame = Header(kClient, from, kSessionEther);
  // The PPPoE length counts the 2 bytes of PPP protocol as well as the payload: a packet of 44
  // bytes gives 46. Padding is left out of it, which is how a receiver can tell it apart.
  const auto length = static_cast<uint16_t>(payload.size() + 2);
  // 0x11 is version 1 and type 1, and code 0 marks session data. These fields make up the 8 bytes
  // that the tests skip after the Ethernet header.
  const uint8_t fields[] = {0x11,
                            0x00,
                            static_cast<uint8_t>(session >> 8),
                            static_cast<uint8_t>(session),
                            static_cast<uint8_t>(length >> 8),
                            static_cast<uint8_t>(length),
                            static_cast<uint8_t>(protocol >> 8),
                            static_cast<uint8_t>(protocol)};
  frame = Joined(Joined(frame, fields), payload);
  frame.resize(frame.size() + padding);
  return frame;
}

// The same frame on its way to the concentrator.
Bytes Outbound(Bytes frame) {
  // Swaps the two addresses, bytes 0 to 5 with bytes 6 to 11; the rest is the same in both
  // directions.
  std::swap_ranges(frame.begin(), frame.begin() + 6, frame.begin() + 6);
  return frame;
}

// An IPv4 packet that carries a TCP segment with the given flags and MSS option.
Bytes TcpPacket(uint8_t flags, uint16_t mss, size_t size = 44) {
  // The size must be at least 44: 20 bytes of IP header, 20 of TCP and the 4-byte option. What is
  // not set below stays zero, both checksums included.
  Bytes packet(size);
  // Version 4 with a header of five 32-bit words, 20 bytes.
  packet[0] = 0x45;
  packet[2] = static_cast<uint8_t>(size >> 8);
  packet[3] = static_cast<uint8_t>(size);
  packet[8] = 64;
  packet[9] = 6;
  const uint8_t addresses[] = {10, 9, 0, 5, 192, 0, 2, 80};
  std::ranges::copy(addresses, packet.begin() + 12);
  // The header length sits in the upper four bits and counts 32-bit words, so 6 means 24 bytes.
  packet[20 + 12] = 6 << 4;  // Header of 24 bytes: one option.
  packet[20 + 13] = flags;
  // Option kind 2 with a length of 4, then the MSS with its high byte first: 1460 is 05 B4.
  const uint8_t option[] = {2, 4, static_cast<uint8_t>(mss >> 8), static_cast<uint8_t>(mss)};
  std::ranges::copy(option, packet.begin() + 40);
  return packet;
}

// Zero for a segment whose checksum holds.
uint16_t TcpChecksumResidue(ByteSpan packet) {
  // Starts with the pseudo-header's protocol number, 6 for TCP, and the segment length. The next
  // loop adds the two IP addresses in bytes 12 to 19, and the last one adds the segment itself,
  // treating a missing final byte as zero.
  uint32_t sum = 6 + static_cast<uint32_t>(packet.size() - 20);
  for (size_t i = 12; i < 20; i += 2) sum += static_cast<uint32_t>(packet[i] << 8 | packet[i + 1]);
  for (size_t i = 20; i < packet.size(); i += 2)
    sum += static_cast<uint32_t>(packet[i] << 8 | (i + 1 < packet.size() ? packet[i + 1] : 0));
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  // Once the carries are folded in, a valid segment sums to 0xFFFF, whose complement is 0. With
  // the checksum field zeroed, the same result is the checksum to store.
  return static_cast<uint16_t>(~sum);
}

// The value follows 20 bytes of IP header, 20 of TCP, and the option's kind and length bytes. It
// fits packets laid out as TcpPacket does.
uint16_t MssOf(ByteSpan packet) { return static_cast<uint16_t>(packet[42] << 8 | packet[43]); }

Bytes ArpRequest(std::array<uint8_t, 4> sender, std::array<uint8_t, 4> target) {
  // Hardware type 1 is Ethernet and 08 00 is IPv4, with address lengths of 6 and 4; the final 0, 1
  // makes it a request.
  Bytes arp = {0, 1, 8, 0, 6, 4, 0, 1};
  arp.insert(arp.end(), kClient.begin(), kClient.end());
  arp.insert(arp.end(), sender.begin(), sender.end());
  // The target's hardware address is what the request asks for, so it goes out as zeros.
  arp.insert(arp.end(), 6, 0);
  arp.insert(arp.end(), target.begin(), target.end());
  return Joined(Header({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kClient, 0x0806), arp);
}

// A card whose wire is the test: what it sends is kept, what it receives is queued, and each
// buffer it was given comes back from GetStatus in order.
struct FakeCard : EFI_SIMPLE_NETWORK_PROTOCOL {
  EFI_SIMPLE_NETWORK_MODE mode{};
  std::vector<Bytes> wire;
  std::deque<Bytes> arriving;
  std::deque<void*> held;

  // Mode points into this same object, so a card must stay where it was built; a copy would still
  // point at the first one's mode.
  FakeCard() {
    mode.MediaHeaderSize = kEthernetHeaderSize;
    mode.MaxPacketSize = 1500;
    std::ranges::copy(kClient, mode.CurrentAddress.Addr);
    Mode = &mode;
    // The protocol's table holds plain function pointers, and uefi::Method makes one from each
    // member function.
    Transmit = uefi::Method<&FakeCard::Send>;
    Receive = uefi::Method<&FakeCard::Take>;
    GetStatus = uefi::Method<&FakeCard::Status>;
  }

  EFI_STATUS Send(size_t header_size, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
                  EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // By the Simple Network rules, a header size of 0 means the caller has already written the
    // header. Otherwise the card fills it in, and this branch reads source, destination and
    // protocol, so none of them may be null.
    if (header_size == 0) {
      wire.emplace_back(bytes, bytes + size);
    } else {
      Bytes frame(destination->Addr, destination->Addr + 6);
      frame.insert(frame.end(), source->Addr, source->Addr + 6);
      frame.push_back(static_cast<uint8_t>(*protocol >> 8));
      frame.push_back(static_cast<uint8_t>(*protocol));
      wire.push_back(Joined(frame, ByteSpan(bytes + header_size, size - header_size)));
    }
    // The wire has its own copy of the bytes; only the pointer is kept, to be handed back by
    // Status.
    held.push_back(buffer);
    return EFI_SUCCESS;
  }

  EFI_STATUS Take(size_t* header_size, size_t* size, void* buffer, EFI_MAC_ADDRESS*,
                  EFI_MAC_ADDRESS*, uint16_t*) {
    if (arriving.empty()) return EFI_NOT_READY;
    const Bytes& frame = arriving.front();
    // A buffer that is too small leaves the frame queued, so a later call can still fetch it.
    if (*size < frame.size()) return EFI_BUFFER_TOO_SMALL;
    std::ranges::copy(frame, static_cast<uint8_t*>(buffer));
    *size = frame.size();
    if (header_size) *header_size = kEthernetHeaderSize;
    // Comes after the copy and the size, since frame refers to the element that is removed here.
    arriving.pop_front();
    return EFI_SUCCESS;
  }

  // Hands back one buffer per call, oldest first, and null once none are left.
  EFI_STATUS Status(uint32_t*, void** recycled) {
    *recycled = held.empty() ? nullptr : held.front();
    if (!held.empty()) held.pop_front();
    return EFI_SUCCESS;
  }
};

class PppoeCarrierTest : public test::FirmwareTest {
 protected:
  // Members are destroyed in reverse order, so the installation below goes before the card it
  // refers to. The session and its installation follow the same rule.
  FakeCard card;
  std::optional<uefi::Installation> card_installation;
  // The session id is stored with its bytes swapped, 0x1234 as 0x3412, so that they lie in wire
  // order in little-endian memory. The Ethernet type and PPP protocol are given as plain values.
  VornPppoeData session{.enable = 1,
                        .ClientAddress = kClient,
                        .ServerAddress = kServer,
                        .padding = 0,
                        .ether_type = kSessionEther,
                        .version_type = 0x11,
                        .code = 0,
                        .session_id = static_cast<uint16_t>(kSessionId >> 8 | kSessionId << 8),
                        .ppp_protocol = 0x0021};
  std::optional<uefi::Installation> session_installation;

  // The carrier starts with a card present and no session yet, so it has to pick up the session
  // when that is installed. TakesInACardThatComesLater covers the other order.
  void SetUp() override {
    card_installation = *uefi::Install<EFI_SIMPLE_NETWORK_PROTOCOL>(card);
    ASSERT_OK(StartPppoeCarrier(nullptr));
    session_installation = *uefi::Install(session);
  }
  // TearDown runs before the fixture's members are destroyed, so the globals are released while
  // the card and the session still exist.
  void TearDown() override { ReleaseGlobals(); }

  // A header size of 0 says that the frame is complete. The frame should outlive the call, because
  // its address is handed back later by GetStatus.
  EFI_STATUS Send(Bytes& frame) {
    return card.Transmit(&card, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr);
  }

  // 1514 bytes hold a 14-byte header and a full payload of 1500. An error of any kind, an empty
  // queue included, comes back as nullopt.
  std::optional<Bytes> Receive() {
    Bytes buffer(1514);
    size_t size = buffer.size();
    if (IsError(card.Receive(&card, nullptr, &size, buffer.data(), nullptr, nullptr, nullptr)))
      return std::nullopt;
    buffer.resize(size);
    return buffer;
  }

  // Calls GetStatus until it yields null, so the result holds all the buffers returned since the
  // last time.
  std::vector<void*> Recycled() {
    std::vector<void*> buffers;
    for (void* buffer = nullptr;;) {
      EXPECT_OK(card.GetStatus(&card, nullptr, &buffer));
      if (!buffer) return buffers;
      buffers.push_back(buffer);
    }
  }
};

TEST_F(PppoeCarrierTest, CarriesIpv4InTheSessionBothWays) {
  // 0x10 is ACK without SYN, so the MSS rule does not apply and the packet must come through byte
  // for byte.
  const Bytes packet = TcpPacket(0x10, 0, 60);
  Bytes frame = Joined(Header(kServer, kClient, kIpv4), packet);
  ASSERT_OK(Send(frame));
  ASSERT_EQ(card.wire.size(), 1u);
  EXPECT_THAT(card.wire[0], ElementsAreArray(Outbound(SessionFrame(packet))));

  // The stack may leave the header to the card.
  Bytes bare(kEthernetHeaderSize);
  // The first 14 bytes are left blank, as room for the header that the card is to write.
  bare.insert(bare.end(), packet.begin(), packet.end());
  EFI_MAC_ADDRESS to{};
  // The destination is deliberately not the concentrator. The expected frame still goes to
  // kServer, so the carrier must address it from the session and not from the caller's argument.
  std::ranges::copy(kStranger, to.Addr);
  uint16_t type = kIpv4;
  ASSERT_OK(
      card.Transmit(&card, kEthernetHeaderSize, bare.size(), bare.data(), nullptr, &to, &type));
  EXPECT_THAT(card.wire[1], ElementsAreArray(Outbound(SessionFrame(packet))));

  // Six bytes of padding follow the packet; they must be gone from what the caller receives.
  card.arriving.push_back(SessionFrame(packet, 0x0021, kSessionId, kServer, 6));
  Bytes buffer(1514);
  size_t size = buffer.size();
  size_t header_size = 0;
  EFI_MAC_ADDRESS source{};
  EFI_MAC_ADDRESS destination{};
  uint16_t protocol = 0;
  // The header fields must describe the unwrapped frame, so the protocol reads as IPv4 and not as
  // the session's Ethernet type.
  ASSERT_OK(
      card.Receive(&card, &header_size, &size, buffer.data(), &source, &destination, &protocol));
  buffer.resize(size);
  EXPECT_THAT(buffer, ElementsAreArray(Joined(Header(kClient, kServer, kIpv4), packet)));
  EXPECT_EQ(header_size, kEthernetHeaderSize);
  EXPECT_EQ(protocol, kIpv4);
  EXPECT_TRUE(std::equal(kServer.begin(), kServer.end(), source.Addr));
  EXPECT_TRUE(std::equal(kClient.begin(), kClient.end(), destination.Addr));
}

TEST_F(PppoeCarrierTest, KeepsToTheSessionsMtu) {
  // The 0x45 filler makes the packet start like an IPv4 header, while its protocol byte is not 6,
  // so it is not taken for TCP.
  Bytes largest = Joined(Header(kServer, kClient, kIpv4), Bytes(kMtu, 0x45));
  ASSERT_OK(Send(largest));
  // 14 + 8 + 1492 = 1514 bytes, the longest Ethernet frame without its checksum.
  EXPECT_EQ(card.wire.back().size(), kEthernetHeaderSize + 8 + kMtu);
  Bytes over = Joined(Header(kServer, kClient, kIpv4), Bytes(kMtu + 1, 0x45));
  EXPECT_EQ(Send(over), EFI_BAD_BUFFER_SIZE);
  // Still one frame: the oversized packet is refused before it reaches the card.
  EXPECT_EQ(card.wire.size(), 1u);
}

TEST_F(PppoeCarrierTest, LowersTheMssOfSynsInEitherDirection) {
  // The limit is 1492 - 20 - 20 = 1452. SYN (0x02) and SYN with ACK (0x12) are lowered to it, 1400
  // is already below it and stays, and a segment without SYN (0x10) is left alone even at 1460.
  struct Case {
    uint8_t flags;
    uint16_t mss;
    uint16_t carried;
  } cases[] = {{0x02, 1460, 1452}, {0x12, 1460, 1452}, {0x02, 1400, 1400}, {0x10, 1460, 1460}};
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << int{test.flags} << " mss " << test.mss);
    Bytes packet = TcpPacket(test.flags, test.mss);
    // The checksum field has to be zero while the sum is taken; the result then goes into it, so
    // the segment starts out valid.
    packet[20 + 16] = 0;
    packet[20 + 17] = 0;
    const uint16_t checksum = TcpChecksumResidue(packet);
    packet[20 + 16] = static_cast<uint8_t>(checksum >> 8);
    packet[20 + 17] = static_cast<uint8_t>(checksum);
    Bytes frame = Joined(Header(kServer, kClient, kIpv4), packet);
    ASSERT_OK(Send(frame));
    // Skips the Ethernet header and the 8 bytes of PPPoE and PPP, which leaves the IP packet.
    const ByteSpan sent = ByteSpan(card.wire.back()).subspan(kEthernetHeaderSize + 8);
    EXPECT_EQ(MssOf(sent), test.carried);
    // Changing the MSS without mending the checksum would leave a residue here, which a real peer
    // would answer by dropping the SYN.
    EXPECT_EQ(TcpChecksumResidue(sent), 0);

    // The frame sent above was a copy, so packet still has its first MSS for the way in.
    card.arriving.push_back(SessionFrame(packet));
    const auto received = Receive();
    ASSERT_TRUE(received);
    const ByteSpan arrived = ByteSpan(*received).subspan(kEthernetHeaderSize);
    EXPECT_EQ(MssOf(arrived), test.carried);
    EXPECT_EQ(TcpChecksumResidue(arrived), 0);
  }
}

TEST_F(PppoeCarrierTest, AnswersArpForThePeerButNotForOurOwnAddress) {
  // PPPoE has no ARP, so the carrier answers for the far side itself and the request must not
  // reach the wire.
  Bytes request = ArpRequest({10, 9, 0, 5}, {192, 0, 2, 53});
  ASSERT_OK(Send(request));
  EXPECT_THAT(card.wire, IsEmpty());
  const auto reply = Receive();
  ASSERT_TRUE(reply);
  // The same fields as in the request, with operation 2 for a reply. The concentrator's hardware
  // address is given as the owner of the address asked for.
  Bytes expected = {0, 1, 8, 0, 6, 4, 0, 2};
  expected.insert(expected.end(), kServer.begin(), kServer.end());
  expected.insert(expected.end(), {192, 0, 2, 53});
  expected.insert(expected.end(), kClient.begin(), kClient.end());
  expected.insert(expected.end(), {10, 9, 0, 5});
  expected = Joined(Header(kClient, kServer, 0x0806), expected);
  // Header and ARP body are 14 + 28 = 42 bytes, padded with zeros to Ethernet's minimum of 60.
  expected.resize(60);
  EXPECT_THAT(*reply, ElementsAreArray(expected));
  EXPECT_FALSE(Receive());

  // A probe before the address is taken, and one that announces it, go to the wire unanswered.
  Bytes probe = ArpRequest({0, 0, 0, 0}, {10, 9, 0, 5});
  // Both frames ask for the client's own address. An answer would look like another host holding
  // it, and the client would take that for an address conflict.
  Bytes announcement = ArpRequest({10, 9, 0, 5}, {10, 9, 0, 5});
  ASSERT_OK(Send(probe));
  ASSERT_OK(Send(announcement));
  EXPECT_THAT(card.wire, ElementsAreArray({probe, announcement}));
  EXPECT_FALSE(Receive());
}

TEST_F(PppoeCarrierTest, LeavesOtherFramesAsTheyAre) {
  const Bytes packet = TcpPacket(0x10, 0);
  // Each frame misses the session in one respect: its PPP protocol, its session id, its sender or
  // its Ethernet type.
  for (const Bytes& frame : {SessionFrame(packet, kLcp), SessionFrame(packet, 0x0021, 0x4321),
                             SessionFrame(packet, 0x0021, kSessionId, kStranger),
                             Joined(Header(kClient, kStranger, kIpv4), packet)}) {
    card.arriving.push_back(frame);
    EXPECT_EQ(Receive(), frame);
  }
  // The installed data is changed in place with no further notice, so the carrier must look at it
  // for each frame and not keep an early copy.
  session.enable = 0;
  Bytes frame = Joined(Header(kServer, kClient, kIpv4), packet);
  ASSERT_OK(Send(frame));
  EXPECT_EQ(card.wire.back(), frame);
  card.arriving.push_back(SessionFrame(packet));
  EXPECT_EQ(Receive(), SessionFrame(packet));
}

// Covers the three ways a sent buffer can go: wrapped for the session, answered without reaching
// the card, and passed on unchanged. The caller must get back the pointers it handed in, even
// where the card saw a different frame or none.
TEST_F(PppoeCarrierTest, GivesTheCallerItsOwnBuffersBack) {
  Bytes carried = Joined(Header(kServer, kClient, kIpv4), TcpPacket(0x10, 0));
  Bytes answered = ArpRequest({10, 9, 0, 5}, {192, 0, 2, 1});
  Bytes passed = SessionFrame(TcpPacket(0x10, 0), kLcp);
  ASSERT_OK(Send(carried));
  ASSERT_OK(Send(answered));
  ASSERT_OK(Send(passed));
  // The order is left open; the second call shows that no buffer comes back twice.
  EXPECT_THAT(Recycled(),
              testing::UnorderedElementsAre(carried.data(), answered.data(), passed.data()));
  EXPECT_THAT(Recycled(), IsEmpty());
}

TEST_F(PppoeCarrierTest, TakesInACardThatComesLater) {
  FakeCard later;
  // Differs from the first card in the last byte, so the session can be matched to one card by its
  // address.
  later.mode.CurrentAddress.Addr[5] = 0x77;
  const auto installation = *uefi::Install<EFI_SIMPLE_NETWORK_PROTOCOL>(later);
  session.ClientAddress = {};
  std::ranges::copy(later.mode.CurrentAddress.Addr, later.mode.CurrentAddress.Addr + 6,
                    session.ClientAddress.begin());
  Bytes frame = Joined(Header(kServer, session.ClientAddress, kIpv4), TcpPacket(0x10, 0));
  ASSERT_OK(later.Transmit(&later, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr));
  ASSERT_EQ(later.wire.size(), 1u);
  // Byte 12 begins the Ethernet type: 0x88 of the session type, where plain IPv4 would have 0x08.
  EXPECT_EQ(later.wire[0][12], 0x88);
  // The first card is no longer the session's.
  ASSERT_OK(Send(frame));
  // The session now names the other card's address, so the same frame leaves this card unwrapped.
  EXPECT_EQ(card.wire.back(), frame);
}

}  // namespace
}  // namespace vorn::board
