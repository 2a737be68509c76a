#include <gmock/gmock.h>

#include "platform/base/byte_writer.h"
#include "tests/firmware/firmware_test.h"
#include "tests/update/support/debug_log_capture.h"
#include "tests/update/support/net_samples.h"
#include "update/net/md5.h"
#include "update/net/pppoe_client.h"

namespace vorn::net {
namespace {

using test::PppoeFrame;
using test::PppoeTags;
using test::PppPayload;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

constexpr MacAddress kOurs = {0x52, 0x54, 0, 0x12, 0x34, 0x56};
constexpr MacAddress kServer = {0x52, 0x54, 0, 0xAC, 0, 1};
constexpr MacAddress kStranger = {0x52, 0x54, 0, 0xBA, 0xD0, 2};
constexpr uint16_t kDiscovery = 0x8863;
constexpr uint16_t kSession = 0x8864;
constexpr uint16_t kSessionId = 0x2A01;
constexpr uint16_t kLcp = 0xC021, kPap = 0xC023, kChap = 0xC223, kIpcp = 0x8021;
constexpr uint8_t kPado = 0x07, kPadi = 0x09, kPadr = 0x19, kPads = 0x65, kPadt = 0xA7;
constexpr uint16_t kServiceNameTag = 0x0101, kAcNameTag = 0x0102, kHostUniqTag = 0x0103,
                   kCookieTag = 0x0104, kRelayTag = 0x0110, kErrorTag = 0x0203;
constexpr uint8_t kConfReq = 1, kConfAck = 2, kConfNak = 3, kConfRej = 4, kEchoReq = 9,
                  kEchoReply = 10;
constexpr std::string_view kPassword = "s3cr3t-pw";

Bytes Text(std::string_view text) { return ToBytes(AsBytes(text)); }

// What a frame that the client sent says.
struct Sent {
  uint16_t type;
  uint8_t code;
  uint16_t session_id;
  Bytes payload;
  uint16_t protocol() const { return static_cast<uint16_t>(payload[0] << 8 | payload[1]); }
  uint8_t ppp_code() const { return payload[2]; }
  uint8_t identifier() const { return payload[3]; }
  ByteSpan ppp_data() const { return ByteSpan(payload).subspan(6); }
};

// The concentrator's side, written out by hand.
class PppoeTest : public test::FirmwareTest {
 protected:
  PppoeClient client = NewClient();

  PppoeClient NewClient() {
    return {kOurs, "BIOS", {"user", SecretBytes(kPassword.begin(), kPassword.end())}, [this] {
              return ++random_;
            }};
  }

  std::vector<Sent> Drain() {
    std::vector<Sent> sent;
    while (auto frame = client.NextOutgoing()) {
      EXPECT_TRUE(std::ranges::equal(ByteSpan(*frame).subspan(6, 6), kOurs));
      const uint16_t length = static_cast<uint16_t>((*frame)[18] << 8 | (*frame)[19]);
      sent.push_back({static_cast<uint16_t>((*frame)[12] << 8 | (*frame)[13]), (*frame)[15],
                      static_cast<uint16_t>((*frame)[16] << 8 | (*frame)[17]),
                      ToBytes(ByteSpan(*frame).subspan(20, length))});
    }
    return sent;
  }

  Sent Only(uint16_t protocol = 0) {
    auto sent = Drain();
    EXPECT_EQ(sent.size(), 1u);
    if (sent.empty()) return {};
    if (protocol) EXPECT_EQ(sent[0].protocol(), protocol);
    return sent[0];
  }

  void Ticks(int count) {
    for (int i = 0; i < count; ++i) client.Tick();
  }

  Bytes HostUniq() const { return ToBytes(AsBytes(client.host_uniq())); }

  void Offer(std::vector<test::PppoeTag> extra = {}, const MacAddress& from = kServer) {
    std::vector<test::PppoeTag> tags = {
        {kServiceNameTag, Text("BIOS")}, {kAcNameTag, Text("ac1")}, {kHostUniqTag, HostUniq()}};
    tags.insert(tags.end(), extra.begin(), extra.end());
    client.Receive_PPPOE_Frame(PppoeFrame(kOurs, from, kDiscovery, kPado, 0, PppoeTags(tags)));
  }

  void Confirm(const MacAddress& from = kServer) {
    client.Receive_PPPOE_Frame(
        PppoeFrame(kOurs, from, kDiscovery, kPads, kSessionId,
                   PppoeTags({{kServiceNameTag, Text("BIOS")}, {kHostUniqTag, HostUniq()}})));
  }

  void ToPpp(uint16_t protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
    client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kSession, 0, kSessionId,
                                          PppPayload(protocol, code, identifier, data)));
  }

  void Discover() {
    client.StartDiscovery();
    Drain();
    Offer();
    Drain();
    Confirm();
    ASSERT_EQ(client.state(), DiscoveryState::kSession);
  }

  // Discovery, then LCP both ways, the peer asking for the given authentication option.
  void OpenLink(Bytes auth_option) {
    Discover();
    client.StartSession();
    const Sent ours = Only(kLcp);
    Bytes options = {1, 4, 0x05, 0xD4, 5, 6, 0x11, 0x22, 0x33, 0x44};
    options.insert(options.end(), auth_option.begin(), auth_option.end());
    ToPpp(kLcp, kConfReq, 0x40, options);
    EXPECT_EQ(Only(kLcp).ppp_code(), kConfAck);
    ToPpp(kLcp, kConfAck, ours.identifier(), ours.ppp_data());
    EXPECT_EQ(client.link()->lcp_current_state(), CpState::kOpened);
  }

  // Our IPCP request is Nak'd with an address and servers, then acknowledged.
  void AssignAddress() {
    const Sent first = Only(kIpcp);
    EXPECT_EQ(first.ppp_code(), kConfReq);
    EXPECT_THAT(first.ppp_data(),
                ElementsAre(3, 6, 0, 0, 0, 0, 129, 6, 0, 0, 0, 0, 131, 6, 0, 0, 0, 0));
    ToPpp(kIpcp, kConfReq, 7, Bytes{3, 6, 10, 0, 0, 1});
    EXPECT_EQ(Only(kIpcp).ppp_code(), kConfAck);
    ToPpp(kIpcp, kConfNak, first.identifier(),
          Bytes{3, 6, 10, 0, 0, 55, 129, 6, 10, 0, 0, 53, 131, 6, 10, 0, 0, 54});
    const Sent second = Only(kIpcp);
    EXPECT_THAT(second.ppp_data(),
                ElementsAre(3, 6, 10, 0, 0, 55, 129, 6, 10, 0, 0, 53, 131, 6, 10, 0, 0, 54));
    ToPpp(kIpcp, kConfAck, second.identifier(), second.ppp_data());
    ASSERT_TRUE(client.session_opened());
    EXPECT_EQ(client.link()->address(), (Ipv4Address{10, 0, 0, 55}));
    EXPECT_EQ(client.link()->primary_dns(), (Ipv4Address{10, 0, 0, 53}));
  }

 private:
  uint32_t random_ = 0x1000;
};

TEST_F(PppoeTest, DiscoveryFindsTheConcentrator) {
  client.StartDiscovery();
  const Sent padi = Only();
  EXPECT_EQ(padi.type, kDiscovery);
  EXPECT_EQ(padi.code, kPadi);
  EXPECT_THAT(padi.payload, ElementsAre(1, 1, 0, 4, 'B', 'I', 'O', 'S', 1, 3, 0, 4, 1, 0, 0, 0));

  Offer({{kCookieTag, Text("cookie")}});
  const Sent padr = Only();
  EXPECT_EQ(padr.code, kPadr);
  EXPECT_THAT(padr.payload, ElementsAre(1, 1, 0, 4, 'B', 'I', 'O', 'S', 1, 3, 0, 4, 2, 0, 0, 0, 1,
                                        4, 0, 6, 'c', 'o', 'o', 'k', 'i', 'e'));
  Confirm(kStranger);  // Only the chosen concentrator may confirm.
  EXPECT_EQ(client.state(), DiscoveryState::kPadrSent);
  Confirm();
  EXPECT_EQ(client.state(), DiscoveryState::kSession);
  EXPECT_EQ(client.session_id(), kSessionId);

  // A PADT from anyone else ends nothing; the concentrator's does.
  client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kStranger, kDiscovery, kPadt, kSessionId, {}));
  EXPECT_EQ(client.state(), DiscoveryState::kSession);
  client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kDiscovery, kPadt, kSessionId, {}));
  EXPECT_EQ(client.state(), DiscoveryState::kTerminated);
  EXPECT_EQ(client.failure(), PppoeFailure::kDiscovery);
}

TEST_F(PppoeTest, ThePadrEchoesARelayAndNamesEvenAnEmptyService) {
  PppoeClient any_service(kOurs, "", {}, [] { return 7u; });
  any_service.StartDiscovery();
  any_service.NextOutgoing();
  const Bytes uniq = ToBytes(AsBytes(any_service.host_uniq()));
  const Bytes relay = {0xAB, 0xCD, 0x01};
  any_service.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kDiscovery, kPado, 0,
                                             PppoeTags({{kServiceNameTag, {}},
                                                        {kAcNameTag, Text("ac1")},
                                                        {kHostUniqTag, uniq},
                                                        {kRelayTag, relay}})));
  ASSERT_EQ(any_service.state(), DiscoveryState::kPadrSent);
  const auto padr = any_service.NextOutgoing();
  ASSERT_TRUE(padr);
  EXPECT_THAT(ByteSpan(*padr).subspan(20),
              ElementsAre(1, 1, 0, 0, 1, 3, 0, 4, 2, 0, 0, 0, 1, 0x10, 0, 3, 0xAB, 0xCD, 1));

  // Session id 0 belongs to a PADS that refuses; one without an error tag is no session either.
  const Bytes pads_tags =
      PppoeTags({{kServiceNameTag, {}}, {kHostUniqTag, ToBytes(AsBytes(any_service.host_uniq()))}});
  any_service.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kDiscovery, kPads, 0, pads_tags));
  EXPECT_EQ(any_service.state(), DiscoveryState::kPadrSent);
  any_service.Receive_PPPOE_Frame(
      PppoeFrame(kOurs, kServer, kDiscovery, kPads, kSessionId, pads_tags));
  EXPECT_EQ(any_service.state(), DiscoveryState::kSession);
}

TEST_F(PppoeTest, DiscoveryGivesUpAfterSixPadis) {
  struct Case {
    const char* what;
    std::vector<test::PppoeTag> refusal;
  };
  for (const bool refusing : {false, true}) {
    PppoeClient fresh(kOurs, "BIOS", {}, [] { return 7u; });
    fresh.StartDiscovery();
    size_t padis = 0;
    for (int tick = 0; tick < 20 && fresh.failure() == PppoeFailure::kNone; ++tick) {
      while (fresh.NextOutgoing()) ++padis;
      if (refusing) {  // A concentrator that answers every PADI with an error.
        fresh.Receive_PPPOE_Frame(
            PppoeFrame(kOurs, kServer, kDiscovery, kPado, 0,
                       PppoeTags({{kServiceNameTag, Text("BIOS")},
                                  {kAcNameTag, Text("ac")},
                                  {kHostUniqTag, ToBytes(AsBytes(fresh.host_uniq()))},
                                  {kErrorTag, Text("busy")}})));
      }
      fresh.Tick();
    }
    EXPECT_EQ(padis, kMaxDiscoverySends) << refusing;
    EXPECT_EQ(fresh.failure(), PppoeFailure::kDiscovery);
    EXPECT_EQ(fresh.state(), DiscoveryState::kIdle);
  }
}

TEST_F(PppoeTest, OffersThatDoNotFitAreRefused) {
  client.StartDiscovery();
  Drain();
  Offer({}, kServer);
  Drain();
  Confirm();
  // A second discovery keeps to the first concentrator's name.
  client.StartDiscovery();
  Drain();
  client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kStranger, kDiscovery, kPado, 0,
                                        PppoeTags({{kServiceNameTag, Text("BIOS")},
                                                   {kAcNameTag, Text("other")},
                                                   {kHostUniqTag, HostUniq()}})));
  EXPECT_EQ(client.state(), DiscoveryState::kPadiSent);

  const std::vector<std::vector<test::PppoeTag>> bad = {
      {{kServiceNameTag, Text("OTHER")}, {kAcNameTag, Text("ac1")}, {kHostUniqTag, HostUniq()}},
      {{kServiceNameTag, Text("BIOS")}, {kHostUniqTag, HostUniq()}},
      {{kServiceNameTag, Text("BIOS")},
       {kAcNameTag, Text("ac1")},
       {kHostUniqTag, Bytes{9, 9, 9, 9}}},
      {{kServiceNameTag, Text("BIOS")}, {kAcNameTag, Text("ac1")}, {kHostUniqTag, Bytes{1, 0}}},
  };
  for (const auto& tags : bad) {
    client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kDiscovery, kPado, 0, PppoeTags(tags)));
    EXPECT_EQ(client.state(), DiscoveryState::kPadiSent);
  }
  // Tags that run past the frame, and a LENGTH beyond it.
  Bytes cut = PppoeFrame(kOurs, kServer, kDiscovery, kPado, 0, PppoeTags(bad[0]));
  cut[25] = 0xFF;
  client.Receive_PPPOE_Frame(cut);
  Bytes longer = PppoeFrame(kOurs, kServer, kDiscovery, kPado, 0, {});
  longer[19] = 40;
  client.Receive_PPPOE_Frame(longer);
  EXPECT_EQ(client.state(), DiscoveryState::kPadiSent);
}

TEST_F(PppoeTest, PapSessionGetsItsAddressAndLogsNoPassword) {
  const test::DebugLogCapture log(firmware);
  OpenLink({3, 4, 0xC0, 0x23});
  const Sent request = Only(kPap);
  Bytes expected = {4, 'u', 's', 'e', 'r', static_cast<uint8_t>(kPassword.size())};
  expected.insert(expected.end(), kPassword.begin(), kPassword.end());
  EXPECT_TRUE(std::ranges::equal(request.ppp_data(), expected));
  ToPpp(kPap, 2, request.identifier() + 1, {});  // Not the answer to our request.
  EXPECT_TRUE(Drain().empty());
  ToPpp(kPap, 2, request.identifier(), {});
  AssignAddress();
  EXPECT_THAT(log.text(), HasSubstr("PAP Send Authentication"));
  EXPECT_THAT(log.text(), Not(HasSubstr(kPassword)));
}

TEST_F(PppoeTest, WrongPapPasswordFails) {
  OpenLink({3, 4, 0xC0, 0x23});
  const Sent request = Only(kPap);
  ToPpp(kPap, 3, request.identifier(), {});
  EXPECT_EQ(client.failure(), PppoeFailure::kPap);
  // The concentrator then ends the link and the session, maybe before the failure is read.
  ToPpp(kLcp, 5, 0x22, {});
  client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kDiscovery, kPadt, kSessionId, {}));
  EXPECT_EQ(client.state(), DiscoveryState::kTerminated);
  EXPECT_EQ(client.failure(), PppoeFailure::kPap);
}

TEST_F(PppoeTest, ChapAnswersTheChallengeOnceTheLinkIsOpen) {
  Discover();
  client.StartSession();
  const Sent ours = Only(kLcp);
  ToPpp(kLcp, kConfReq, 1, Bytes{3, 5, 0xC2, 0x23, 5, 5, 6, 9, 9, 9, 9});
  EXPECT_EQ(Only(kLcp).ppp_code(), kConfAck);
  const Bytes challenge = {4, 0xDE, 0xAD, 0xBE, 0xEF};
  ToPpp(kChap, 1, 0x33, challenge);  // Too early.
  EXPECT_TRUE(Drain().empty());
  ToPpp(kLcp, kConfAck, ours.identifier(), ours.ppp_data());
  ToPpp(kChap, 1, 0x33, challenge);
  const Sent response = Only(kChap);
  EXPECT_EQ(response.ppp_code(), 2);
  EXPECT_EQ(response.identifier(), 0x33);
  EXPECT_EQ(response.payload.size() - 2, 21u + 4);
  Bytes input = {0x33};
  input.insert(input.end(), kPassword.begin(), kPassword.end());
  input.insert(input.end(), challenge.begin() + 1, challenge.end());
  ASSERT_EQ(response.ppp_data()[0], 16);
  EXPECT_TRUE(std::ranges::equal(response.ppp_data().subspan(1, 16), MD5Digest(input)));
  EXPECT_TRUE(std::ranges::equal(response.ppp_data().subspan(17), Text("user")));
  ToPpp(kChap, 3, 0x33, {});
  AssignAddress();
}

TEST_F(PppoeTest, LcpRequestsAreCheckedOptionByOption) {
  Discover();
  client.StartSession();
  Drain();
  struct Case {
    const char* what;
    Bytes options;
    uint8_t code;
    Bytes answer;
  };
  const uint32_t magic = client.link()->magic_number();
  const Bytes ours = {static_cast<uint8_t>(magic >> 24), static_cast<uint8_t>(magic >> 16),
                      static_cast<uint8_t>(magic >> 8), static_cast<uint8_t>(magic)};
  const Case cases[] = {
      {"another CHAP algorithm", {3, 5, 0xC2, 0x23, 0x80}, kConfNak, {3, 5, 0xC2, 0x23, 5}},
      {"unknown authentication and quality",
       {4, 4, 0xC0, 0x25, 3, 4, 0xC0, 0x27},
       kConfNak,
       {3, 4, 0xC0, 0x23}},
      {"quality alone", {4, 4, 0xC0, 0x25}, kConfRej, {4, 4, 0xC0, 0x25}},
      {"our own magic", {5, 6, ours[0], ours[1], ours[2], ours[3]}, kConfNak, {}},
      // What PPPoE has no use for, and an MRU beyond what its frames carry.
      {"an async control map", {1, 4, 0x05, 0xD4, 2, 6, 0, 0, 0, 0}, kConfRej, {2, 6, 0, 0, 0, 0}},
      {"compressions and another FCS", {7, 2, 8, 2, 9, 3, 2}, kConfRej, {7, 2, 8, 2, 9, 3, 2}},
      {"a large MRU", {1, 4, 0x05, 0xDC, 5, 6, 1, 2, 3, 4}, kConfNak, {1, 4, 0x05, 0xD4}},
      {"an MRU of three bytes", {1, 3, 0x05}, kConfRej, {1, 3, 0x05}},
  };
  for (const Case& test : cases) {
    ToPpp(kLcp, kConfReq, 9, test.options);
    const Sent answer = Only(kLcp);
    EXPECT_EQ(answer.ppp_code(), test.code) << test.what;
    if (!test.answer.empty())
      EXPECT_TRUE(std::ranges::equal(answer.ppp_data(), test.answer)) << test.what;
  }
  // Options that do not fit the packet get no answer at all.
  for (const Bytes& broken : {Bytes{1, 1, 5}, Bytes{1, 9, 5, 0xD4}, Bytes{0, 0}}) {
    ToPpp(kLcp, kConfReq, 9, broken);
    EXPECT_TRUE(Drain().empty());
  }
  EXPECT_EQ(client.link()->lcp_current_state(), CpState::kReqSent);

  // A peer with a small MRU gets as many whole rejected options as it can take.
  Bytes many = {1, 4, 0, 64};
  for (uint8_t i = 0; i < 20; ++i) many.insert(many.end(), {10, 7, i, 0, 0, 0, 0});
  ToPpp(kLcp, kConfReq, 10, many);
  const Sent reject = Only(kLcp);
  EXPECT_EQ(reject.ppp_code(), kConfRej);
  EXPECT_TRUE(std::ranges::equal(reject.ppp_data(), ByteSpan(many).subspan(4, 8 * 7)));
}

TEST_F(PppoeTest, NaksAndRejectsChangeOurRequest) {
  Discover();
  client.StartSession();
  const Sent first = Only(kLcp);
  EXPECT_THAT(first.ppp_data(), testing::SizeIs(10));  // MRU and magic number.
  ToPpp(kLcp, kConfNak, first.identifier(), Bytes{1, 4, 0x05, 0xC8});
  const Sent second = Only(kLcp);
  EXPECT_THAT(second.ppp_data().first(4), ElementsAre(1, 4, 0x05, 0xC8));
  ToPpp(kLcp, kConfRej, second.identifier(), Bytes{1, 4, 0x05, 0xC8});
  const Sent third = Only(kLcp);
  EXPECT_EQ(third.ppp_data()[0], 5);
  EXPECT_THAT(third.ppp_data(), testing::SizeIs(6));
  ToPpp(kLcp, kConfRej, first.identifier(), Bytes{5, 6, 1, 2, 3, 4});  // Stale: ignored.
  EXPECT_TRUE(Drain().empty());
}

TEST_F(PppoeTest, ALostFirstRequestIsSentAgain) {
  Discover();
  client.StartSession();
  const Sent lost = Only(kLcp);
  Ticks(5);
  EXPECT_TRUE(Drain().empty());
  client.Tick();
  const Sent again = Only(kLcp);
  EXPECT_NE(again.identifier(), lost.identifier());
  ToPpp(kLcp, kConfAck, lost.identifier(), lost.ppp_data());  // The late answer to the lost one.
  EXPECT_EQ(client.link()->lcp_current_state(), CpState::kReqSent);
  ToPpp(kLcp, kConfAck, again.identifier(), again.ppp_data());
  EXPECT_EQ(client.link()->lcp_current_state(), CpState::kAckRcvd);
}

TEST_F(PppoeTest, ASilentPeerEndsTheSession) {
  Discover();
  client.StartSession();
  size_t requests = Drain().size();
  for (int tick = 0; tick < 200 && client.failure() == PppoeFailure::kNone; ++tick) {
    client.Tick();
    requests += Drain().size();
  }
  EXPECT_EQ(requests, 10u);
  EXPECT_EQ(client.failure(), PppoeFailure::kLcp);
}

TEST_F(PppoeTest, WithoutAuthenticationIpcpFollowsAndRejectedDnsOptionsAreDropped) {
  OpenLink({});
  const Sent first = Only(kIpcp);
  ToPpp(kIpcp, kConfRej, first.identifier(), Bytes{129, 6, 0, 0, 0, 0, 131, 6, 0, 0, 0, 0});
  const Sent second = Only(kIpcp);
  EXPECT_THAT(second.ppp_data(), ElementsAre(3, 6, 0, 0, 0, 0));
  ToPpp(kIpcp, kConfNak, second.identifier(), Bytes{3, 6, 192, 0, 2, 9});
  const Sent third = Only(kIpcp);
  ToPpp(kIpcp, kConfReq, 3, Bytes{3, 6, 192, 0, 2, 1, 129, 6, 0, 0, 0, 0});
  EXPECT_EQ(Only(kIpcp).ppp_code(), kConfRej);  // A server that offers no DNS server.
  ToPpp(kIpcp, kConfReq, 4, Bytes{3, 6, 192, 0, 2, 1});
  EXPECT_EQ(Only(kIpcp).ppp_code(), kConfAck);
  ToPpp(kIpcp, kConfAck, third.identifier(), third.ppp_data());
  ASSERT_TRUE(client.session_opened());
  EXPECT_EQ(client.link()->address(), (Ipv4Address{192, 0, 2, 9}));
  EXPECT_EQ(client.link()->primary_dns(), kAnyAddress);

  // Echo requests are answered with our magic number, as long as the session lives.
  ToPpp(kLcp, kEchoReq, 0x51, Bytes{0, 0, 0, 0, 'x'});
  const Sent echo = Only(kLcp);
  EXPECT_EQ(echo.ppp_code(), kEchoReply);
  EXPECT_EQ(echo.identifier(), 0x51);
  const uint32_t magic = client.link()->magic_number();
  EXPECT_THAT(echo.ppp_data(), ElementsAre(magic >> 24, (magic >> 16) & 0xFF, (magic >> 8) & 0xFF,
                                           magic & 0xFF, 'x'));
}

TEST_F(PppoeTest, RequestsThatDoNotFitLeaveAnOpenLinkAsItIs) {
  OpenLink({});
  AssignAddress();
  const std::pair<uint16_t, Bytes> broken[] = {{kLcp, {1, 9, 5, 0xD4}}, {kIpcp, {3, 1}}};
  for (const auto& [protocol, options] : broken) {
    ToPpp(protocol, kConfReq, 0x60, options);
    EXPECT_TRUE(Drain().empty()) << protocol;
  }
  EXPECT_EQ(client.link()->lcp_current_state(), CpState::kOpened);
  EXPECT_TRUE(client.session_opened());
}

TEST_F(PppoeTest, SessionFramesFromElsewhereAreNotCounted) {
  Discover();
  client.StartSession();
  Drain();
  const Bytes echo = PppPayload(kLcp, kEchoReq, 1, Bytes{0, 0, 0, 0});
  client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kStranger, kSession, 0, kSessionId, echo));
  client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kSession, 0, kSessionId + 1, echo));
  client.Receive_PPPOE_Frame(PppoeFrame(kStranger, kServer, kSession, 0, kSessionId, echo));
  EXPECT_EQ(client.session_frames(), 0u);
  EXPECT_TRUE(Drain().empty());
  client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kSession, 0, kSessionId, echo));
  EXPECT_EQ(client.session_frames(), 1u);
  EXPECT_EQ(Only(kLcp).ppp_code(), kEchoReply);
}

}  // namespace
}  // namespace vorn::net

namespace vorn::net {
namespace {

TEST_F(PppoeTest, ATerminateRequestEndsTheSessionAndAProtocolRejectIsTaken) {
  OpenLink({});
  Drain();
  ToPpp(kLcp, 8, 0x21, Bytes{0x80, 0x57, 1, 1, 0, 4});  // Protocol-Reject of IPv6CP.
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(client.failure(), PppoeFailure::kNone);

  ToPpp(kLcp, 5, 0x22, {});
  const Sent ack = Only(kLcp);
  EXPECT_EQ(ack.ppp_code(), 6);
  EXPECT_EQ(ack.identifier(), 0x22);
  EXPECT_EQ(client.failure(), PppoeFailure::kLcp);
}

}  // namespace
}  // namespace vorn::net

namespace vorn::net {
namespace {

// What the concentrator sends in the tables of the two automata below.
enum class Input : uint8_t {
  kRequest,        // A Configure-Request that we acknowledge.
  kBadRequest,     // One with an option that we reject.
  kAck,            // Configure-Ack of our last request.
  kNak,            // Configure-Nak of it.
  kNakUnknown,     // A Nak that also names an option we never asked for (IPCP).
  kReject,         // Configure-Reject of an option we can do without.
  kRejectAddress,  // Configure-Reject of our IP address (IPCP).
  kTerminateRequest,
  kTerminateAck,
  kCodeReject,
  kProtocolReject,
  kEchoRequest,
  kEchoReply,
  kDiscardRequest,
  kUnknownCode,
};

// Which automaton a row of the table holds for; most of their moves are the same.
enum class Of : uint8_t { kBoth, kLcpOnly, kIpcpOnly };

struct Row {
  Of of;
  CpState from;
  Input input;
  std::vector<uint8_t> answers;  // The codes we send back under the same protocol.
  CpState to;
};

class PppAutomatonTest : public PppoeTest {
 protected:
  // The peer's packet for an input; `ours` is our last request under the same protocol.
  void Receive(uint16_t protocol, Input input, const Sent& ours) {
    const bool lcp = protocol == kLcp;
    const Bytes request = lcp ? Bytes{1, 4, 0x05, 0xD4} : Bytes{3, 6, 10, 0, 0, 1};
    Bytes bad = request;
    bad.insert(bad.end(), {4, 4, 0xC0, 0x25});  // Quality-Protocol, or IP-Compression for IPCP.
    if (!lcp) bad[6] = 2;
    const ByteSpan our_magic = ours.ppp_data().subspan(ours.ppp_data().size() - 6);
    const Bytes dns = {129, 6, 0, 0, 0, 0};
    switch (input) {
      case Input::kRequest: return ToPpp(protocol, 1, 0x70, request);
      case Input::kBadRequest: return ToPpp(protocol, 1, 0x70, bad);
      case Input::kAck: return ToPpp(protocol, 2, ours.identifier(), ours.ppp_data());
      case Input::kNak:
        return ToPpp(protocol, 3, ours.identifier(),
                     lcp ? Bytes{1, 4, 0x05, 0x78} : Bytes{3, 6, 10, 0, 0, 55});
      case Input::kNakUnknown:
        return ToPpp(protocol, 3, ours.identifier(), Bytes{3, 6, 10, 0, 0, 55, 2, 4, 0, 0x2D});
      case Input::kReject:
        return ToPpp(protocol, 4, ours.identifier(), lcp ? ToBytes(our_magic) : dns);
      case Input::kRejectAddress:
        return ToPpp(protocol, 4, ours.identifier(), Bytes{3, 6, 0, 0, 0, 0});
      case Input::kTerminateRequest: return ToPpp(protocol, 5, 0x71, {});
      case Input::kTerminateAck: return ToPpp(protocol, 6, 0x72, {});
      case Input::kCodeReject: return ToPpp(protocol, 7, 0x73, Bytes{12, 1, 0, 4});
      case Input::kProtocolReject: return ToPpp(protocol, 8, 0x74, Bytes{0x80, 0x57, 1, 1, 0, 4});
      case Input::kEchoRequest: return ToPpp(protocol, 9, 0x75, Bytes{0, 0, 0, 0});
      case Input::kEchoReply: return ToPpp(protocol, 10, 0x76, Bytes{0, 0, 0, 0});
      case Input::kDiscardRequest: return ToPpp(protocol, 11, 0x77, Bytes{0, 0, 0, 0});
      case Input::kUnknownCode: return ToPpp(protocol, 12, 0x78, {});
    }
  }

  // A fresh session whose LCP is in the given state; gives our last LCP request.
  Sent LcpIn(CpState state) {
    client = NewClient();
    Discover();
    client.StartSession();
    const Sent ours = Only(kLcp);
    if (state == CpState::kAckRcvd || state == CpState::kOpened || state == CpState::kStopping)
      Receive(kLcp, Input::kAck, ours);
    if (state != CpState::kReqSent && state != CpState::kAckRcvd)
      Receive(kLcp, Input::kRequest, ours);
    if (state == CpState::kStopping) Receive(kLcp, Input::kCodeReject, ours);
    Drain();
    EXPECT_EQ(client.link()->lcp_current_state(), state);
    return ours;
  }

  // A fresh session without authentication whose IPCP is in the given state.
  Sent IpcpIn(CpState state) {
    client = NewClient();
    OpenLink({});
    const Sent ours = Only(kIpcp);
    if (state == CpState::kAckRcvd || state == CpState::kOpened) Receive(kIpcp, Input::kAck, ours);
    if (state == CpState::kAckSent || state == CpState::kOpened)
      Receive(kIpcp, Input::kRequest, ours);
    Drain();
    EXPECT_EQ(client.link()->ipcp_current_state(), state);
    return ours;
  }

  // The row from a fresh session brought to the row's state.
  void Check(uint16_t protocol, const Row& row) {
    const bool lcp = protocol == kLcp;
    const Sent ours = lcp ? LcpIn(row.from) : IpcpIn(row.from);
    Receive(protocol, row.input, ours);
    const std::string what = std::string(lcp ? "LCP" : "IPCP") + " state " +
                             std::to_string(ToUnderlying(row.from)) + ", input " +
                             std::to_string(ToUnderlying(row.input));
    EXPECT_THAT(Answers(protocol), ElementsAreArray(row.answers)) << what;
    const PppLink& link = *client.link();
    EXPECT_EQ(lcp ? link.lcp_current_state() : link.ipcp_current_state(), row.to) << what;
  }

  std::vector<uint8_t> Answers(uint16_t protocol) {
    std::vector<uint8_t> codes;
    for (const Sent& sent : Drain()) {
      if (sent.protocol() == protocol) codes.push_back(sent.ppp_code());
    }
    return codes;
  }
};

TEST_F(PppAutomatonTest, LcpAndIpcpAnswerEveryCodeInEveryState) {
  using enum Of;
  using enum CpState;
  using enum Input;
  const Row rows[] = {
      {kBoth, kReqSent, kRequest, {2}, kAckSent},
      {kBoth, kReqSent, kBadRequest, {4}, kReqSent},
      {kBoth, kReqSent, kAck, {}, kAckRcvd},
      {kBoth, kReqSent, kNak, {1}, kReqSent},
      {kIpcpOnly, kReqSent, kNakUnknown, {1}, kReqSent},
      {kBoth, kReqSent, kReject, {1}, kReqSent},
      {kIpcpOnly, kReqSent, kRejectAddress, {}, kStopped},
      {kBoth, kReqSent, kTerminateRequest, {6}, kReqSent},
      {kBoth, kReqSent, kTerminateAck, {}, kReqSent},
      {kLcpOnly, kReqSent, kCodeReject, {}, kStopped},
      {kIpcpOnly, kReqSent, kCodeReject, {7}, kReqSent},
      {kLcpOnly, kReqSent, kProtocolReject, {}, kReqSent},
      {kLcpOnly, kReqSent, kEchoRequest, {10}, kReqSent},
      {kLcpOnly, kReqSent, kEchoReply, {7}, kReqSent},
      {kLcpOnly, kReqSent, kDiscardRequest, {}, kReqSent},
      {kLcpOnly, kReqSent, kUnknownCode, {7}, kReqSent},
      {kBoth, kAckRcvd, kRequest, {2}, kOpened},
      {kLcpOnly, kAckRcvd, kBadRequest, {4}, kAckRcvd},
      {kBoth, kAckRcvd, kAck, {1}, kReqSent},
      {kBoth, kAckRcvd, kNak, {1}, kReqSent},
      {kIpcpOnly, kAckRcvd, kNakUnknown, {1}, kReqSent},
      {kBoth, kAckRcvd, kReject, {1}, kReqSent},
      {kIpcpOnly, kAckRcvd, kRejectAddress, {}, kStopped},
      {kBoth, kAckRcvd, kTerminateRequest, {6}, kReqSent},
      {kBoth, kAckRcvd, kTerminateAck, {}, kReqSent},
      {kLcpOnly, kAckRcvd, kCodeReject, {}, kStopped},
      {kLcpOnly, kAckRcvd, kEchoRequest, {10}, kAckRcvd},
      {kLcpOnly, kAckRcvd, kEchoReply, {7}, kAckRcvd},
      {kBoth, kAckSent, kRequest, {2}, kAckSent},
      {kBoth, kAckSent, kBadRequest, {4}, kReqSent},
      {kBoth, kAckSent, kAck, {}, kOpened},
      {kBoth, kAckSent, kNak, {1}, kAckSent},
      {kIpcpOnly, kAckSent, kNakUnknown, {1}, kAckSent},
      {kBoth, kAckSent, kReject, {1}, kAckSent},
      {kBoth, kAckSent, kTerminateRequest, {6}, kReqSent},
      {kBoth, kAckSent, kTerminateAck, {}, kAckSent},
      {kLcpOnly, kAckSent, kCodeReject, {}, kStopped},
      {kLcpOnly, kAckSent, kDiscardRequest, {}, kAckSent},
      {kBoth, kOpened, kRequest, {1, 2}, kAckSent},
      {kBoth, kOpened, kBadRequest, {1, 4}, kReqSent},
      {kBoth, kOpened, kAck, {1}, kReqSent},
      {kBoth, kOpened, kNak, {1}, kReqSent},
      {kIpcpOnly, kOpened, kNakUnknown, {1}, kReqSent},
      {kBoth, kOpened, kReject, {1}, kReqSent},
      {kIpcpOnly, kOpened, kRejectAddress, {5}, kStopping},
      {kBoth, kOpened, kTerminateRequest, {6}, kStopping},
      {kBoth, kOpened, kTerminateAck, {1}, kReqSent},
      {kLcpOnly, kOpened, kCodeReject, {5}, kStopping},
      {kLcpOnly, kOpened, kProtocolReject, {}, kOpened},
      {kLcpOnly, kOpened, kEchoRequest, {10}, kOpened},
      {kIpcpOnly, kOpened, kEchoRequest, {7}, kOpened},
      {kLcpOnly, kOpened, kEchoReply, {}, kOpened},
      {kLcpOnly, kOpened, kUnknownCode, {7}, kOpened},
      {kLcpOnly, kStopping, kRequest, {}, kStopping},
      {kLcpOnly, kStopping, kEchoRequest, {}, kStopping},
      {kLcpOnly, kStopping, kProtocolReject, {}, kStopping},
      {kLcpOnly, kStopping, kTerminateRequest, {6}, kStarting},
      {kLcpOnly, kStopping, kTerminateAck, {}, kStopped},
      {kLcpOnly, kStopping, kCodeReject, {}, kStopped},
      {kLcpOnly, kStopping, kEchoReply, {7}, kStopping},
      {kLcpOnly, kStopping, kUnknownCode, {7}, kStopping},
  };
  for (const Row& row : rows) {
    if (row.of != kIpcpOnly) Check(kLcp, row);
    if (row.of != kLcpOnly) Check(kIpcp, row);
  }
}

TEST_F(PppAutomatonTest, UnknownProtocolsAreRejectedOnlyOnceTheLinkIsOpen) {
  Discover();
  client.StartSession();
  Drain();
  const Bytes ipv6cp = PppPayload(0x8057, 1, 0x3C, Bytes{1, 10, 0, 0, 0, 0, 0, 0, 0, 1});
  client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kSession, 0, kSessionId, ipv6cp));
  EXPECT_TRUE(Drain().empty());

  client = NewClient();
  OpenLink({});
  Drain();
  client.Receive_PPPOE_Frame(PppoeFrame(kOurs, kServer, kSession, 0, kSessionId, ipv6cp));
  const Sent reject = Only(kLcp);
  EXPECT_EQ(reject.ppp_code(), 8);
  EXPECT_EQ(reject.identifier(), 0x3C);  // The rejected packet's own.
  EXPECT_TRUE(std::ranges::equal(reject.ppp_data(), ipv6cp));
  // A one-byte protocol field is IPv4's, which the platform's driver carries.
  client.Receive_PPPOE_Frame(
      PppoeFrame(kOurs, kServer, kSession, 0, kSessionId, Bytes{0x21, 0x45, 0, 0, 20}));
  EXPECT_TRUE(Drain().empty());
}

TEST_F(PppAutomatonTest, OurPapRequestWaitsWhileTheLinkNegotiatesAgain) {
  OpenLink({3, 4, 0xC0, 0x23});
  const Sent first = Only(kPap);
  // The concentrator starts LCP over before it answers; we answer and ask again.
  ToPpp(kLcp, kConfReq, 0x41, Bytes{1, 4, 0x05, 0xD4, 3, 4, 0xC0, 0x23});
  Drain();
  Ticks(6);
  std::vector<Sent> sent = Drain();
  ASSERT_EQ(sent.size(), 1u);  // Our LCP request once more, and no PAP request.
  EXPECT_EQ(sent[0].protocol(), kLcp);
  ToPpp(kLcp, kConfAck, sent[0].identifier(), sent[0].ppp_data());
  EXPECT_EQ(client.link()->lcp_current_state(), CpState::kOpened);
  EXPECT_NE(Only(kPap).identifier(), first.identifier());
}

TEST_F(PppAutomatonTest, ALinkOpenedAgainAuthenticatesAndAsksForItsAddressAgain) {
  for (const bool same_address : {true, false}) {
    client = NewClient();
    OpenLink({3, 4, 0xC0, 0x23});
    ToPpp(kPap, 2, Only(kPap).identifier(), {});
    AssignAddress();
    // The concentrator starts LCP over: the network layer stops until the link is open again.
    ToPpp(kLcp, kConfReq, 0x41, Bytes{1, 4, 0x05, 0xD4, 3, 4, 0xC0, 0x23});
    const std::vector<Sent> lcp = Drain();
    ASSERT_EQ(lcp.size(), 2u);
    EXPECT_EQ(lcp[0].ppp_code(), kConfReq);
    EXPECT_EQ(lcp[1].ppp_code(), kConfAck);
    EXPECT_FALSE(client.session_opened());
    ToPpp(kIpcp, kConfReq, 8, Bytes{3, 6, 10, 0, 0, 1});
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(client.link()->ipcp_current_state(), CpState::kInitial);

    ToPpp(kLcp, kConfAck, lcp[0].identifier(), lcp[0].ppp_data());
    ToPpp(kPap, 2, Only(kPap).identifier(), {});
    const Sent request = Only(kIpcp);
    EXPECT_THAT(request.ppp_data(),
                ElementsAre(3, 6, 10, 0, 0, 55, 129, 6, 10, 0, 0, 53, 131, 6, 10, 0, 0, 54));
    ToPpp(kIpcp, kConfReq, 9, Bytes{3, 6, 10, 0, 0, 1});
    EXPECT_EQ(Only(kIpcp).ppp_code(), kConfAck);
    ToPpp(kIpcp, kConfNak, request.identifier(),
          Bytes{3, 6, 10, 0, 0, static_cast<uint8_t>(same_address ? 55 : 56)});
    const Sent again = Only(kIpcp);
    ToPpp(kIpcp, kConfAck, again.identifier(), again.ppp_data());
    // The client's sessions run on the first address: another one ends the link.
    EXPECT_EQ(client.session_opened(), same_address);
    EXPECT_EQ(client.failure(), same_address ? PppoeFailure::kNone : PppoeFailure::kIpcp);
  }
}

}  // namespace
}  // namespace vorn::net
