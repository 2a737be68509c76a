// The internet update's connection through the client's interfaces: the link by each mode, the
// lookup with its fallback, and what a failed attempt leaves behind.
#include "update/net/live_connection.h"

#include <gmock/gmock.h>

#include "platform/base/global.h"
#include "platform/uefi/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/network.h"
#include "tests/update/support/net_samples.h"
#include "tests/update/support/pppoe_concentrator.h"
#include "update/net/ip_config.h"
#include "update/net/ppp_link.h"

namespace vorn::net {
namespace {

using test::DhcpLease;
using test::HttpAnswer;
using test::TcpAnswer;

constexpr Ipv4Address kServer = {198, 51, 100, 7};
constexpr Ipv4Address kFixedResolver = {192, 0, 2, 53};
constexpr Ipv4Address kGivenResolver = {203, 0, 113, 53};

class LiveConnectionTest : public test::FirmwareTest {
 protected:
  LiveConnectionTest() {
    network.dhcp_lease = DhcpLease{{10, 0, 2, 15}, {255, 255, 255, 0}, {10, 0, 2, 2}};
    network.udp_peer = [this](ByteSpan query) -> std::optional<Bytes> {
      asked.push_back(FromEfi(network.udp_config.RemoteAddress));
      if (silent_resolvers > 0) {
        --silent_resolvers;
        return std::nullopt;
      }
      return test::DnsReplyTo(query, {{1, Bytes(kServer.begin(), kServer.end())}});
    };
    network.tcp_peer = [](std::string_view) {
      const std::string index = "<version> 4301\r\n<release-date> 07/12/2019\r\n<path>/a/B.zip\r\n";
      return TcpAnswer{HttpAnswer(200, {"Content-Length: " + std::to_string(index.size())}, index),
                       false};
    };
    EXPECT_OK(connection.InstallNetworkProtocols());
  }
  ~LiveConnectionTest() override { ReleaseGlobals(); }

  ConnectRequest Request(ConnectionMode mode) {
    ConnectRequest request{.mode = mode, .host = "update.example.com", .resolver = kFixedResolver};
    request.fixed = {{10, 0, 2, 30}, {255, 255, 255, 0}, {10, 0, 2, 2}, kGivenResolver};
    return request;
  }

  test::ScriptedNetwork network{firmware};
  LiveConnection connection{uefi::ImageHandle()};
  std::vector<Ipv4Address> asked;
  int silent_resolvers = 0;
};

TEST_F(LiveConnectionTest, DhcpAsksTheFixedResolverAndFetchesTheIndex) {
  ASSERT_EQ(connection.ConnectLiveUpdate(Request(ConnectionMode::kDhcp)), std::nullopt);
  EXPECT_TRUE(connection.connected());
  EXPECT_THAT(asked, testing::ElementsAre(kFixedResolver));
  const auto index = connection.FetchIndex("update.example.com", "/pub/x.idx");
  ASSERT_TRUE(index);
  EXPECT_EQ((*index)->version, 4301u);
  EXPECT_EQ(FromEfi(network.tcp_config.AccessPoint.RemoteAddress), kServer);
}

TEST_F(LiveConnectionTest, ASilentResolverIsAskedOnceAndTheFixedOneTwiceMore) {
  silent_resolvers = 3;
  const auto failure = connection.ConnectLiveUpdate(Request(ConnectionMode::kFixed));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->status, EFI_TIMEOUT);
  EXPECT_EQ(failure->kind, FailureKind::kLookupQuiet);
  EXPECT_THAT(asked, testing::ElementsAre(kGivenResolver, kFixedResolver, kFixedResolver));
  EXPECT_EQ(network.live_children(), 0u);

  silent_resolvers = 1;
  asked.clear();
  ASSERT_EQ(connection.ConnectLiveUpdate(Request(ConnectionMode::kFixed)), std::nullopt);
  EXPECT_THAT(asked, testing::ElementsAre(kGivenResolver, kFixedResolver));
  EXPECT_EQ(FromEfi(network.tcp_config.AccessPoint.StationAddress), (Ipv4Address{10, 0, 2, 30}));
}

TEST_F(LiveConnectionTest, AFailedAttemptEndsItsSessionsAndTellsHowFarItGot) {
  network.dhcp_lease.reset();
  network.dhcp_ends_unbound = true;
  auto failure = connection.ConnectLiveUpdate(Request(ConnectionMode::kDhcp));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, FailureKind::kLinkNotUp);

  network.dhcp_ends_unbound = false;
  network.dhcp_lease = DhcpLease{{10, 0, 2, 15}, {255, 255, 255, 0}, {10, 0, 2, 2}};
  network.refuse_connections = true;
  failure = connection.ConnectLiveUpdate(Request(ConnectionMode::kDhcp));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, FailureKind::kAfterLink);
  EXPECT_FALSE(connection.connected());
  EXPECT_EQ(network.live_children(), 0u);
  EXPECT_EQ(connection.FetchIndex("update.example.com", "/x").status(), EFI_NOT_READY);
}

TEST_F(LiveConnectionTest, ARejectedNameIsAFailedLookup) {
  network.udp_peer = [](ByteSpan query) -> std::optional<Bytes> {
    return test::DnsReplyTo(query, {});
  };
  const auto failure = connection.ConnectLiveUpdate(Request(ConnectionMode::kDhcp));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->status, EFI_NOT_FOUND);
  EXPECT_EQ(failure->kind, FailureKind::kAfterLink);
  EXPECT_TRUE(network.requests.empty());
}

// The session's own resolver is asked, from the session's address; an account longer than the
// fields reaches the concentrator cut to what the client sends.
TEST_F(LiveConnectionTest, PppoeTakesItsAddressAndResolverFromTheSession) {
  test::Concentrator concentrator;
  network.mnp_peer = [&concentrator](ByteSpan frame) { return concentrator.Answer(frame); };
  ConnectRequest request = Request(ConnectionMode::kPppoe);
  request.account = std::string(40, 'a');
  request.password = SecretBytes(test::kPassword.begin(), test::kPassword.end());
  ASSERT_EQ(connection.ConnectLiveUpdate(request), std::nullopt);
  EXPECT_EQ(concentrator.last_name, std::string(kMaxCredentialLength, 'a'));
  EXPECT_THAT(asked, testing::ElementsAre(Ipv4Address{10, 9, 0, 53}));
  EXPECT_EQ(FromEfi(network.tcp_config.AccessPoint.StationAddress), (Ipv4Address{10, 9, 0, 5}));

  // A wrong password ends the attempt with the link not up, and nothing of it is left.
  connection.Stop();
  test::Concentrator fresh;
  network.mnp_peer = [&fresh](ByteSpan frame) { return fresh.Answer(frame); };
  request.password = SecretBytes{'x'};
  const auto failure = connection.ConnectLiveUpdate(request);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, FailureKind::kLinkNotUp);
}

}  // namespace
}  // namespace vorn::net
