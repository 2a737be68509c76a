#include "tests/firmware/network.h"

#include <gmock/gmock.h>

#include "tests/firmware/firmware_test.h"
#include "tests/update/support/net_samples.h"
#include "update/net/cable_link.h"
#include "update/net/dns_client.h"
#include "update/net/dns_message.h"
#include "update/net/download.h"
#include "update/net/update_index.h"

namespace vorn::net {
namespace {

using test::HttpAnswer;
using test::TcpAnswer;
using testing::HasSubstr;

constexpr Ipv4Address kStation = {10, 0, 2, 15};
constexpr Ipv4Address kMask = {255, 255, 255, 0};
constexpr Ipv4Address kResolver = {10, 0, 2, 3};
constexpr Ipv4Address kServer = {198, 51, 100, 7};
constexpr std::string_view kHost = "update.example.org";
const auto kClientImage = reinterpret_cast<EFI_HANDLE>(0x1000);

class NetworkTest : public test::FirmwareTest {
 protected:
  test::ScriptedNetwork network{firmware};
  const Ipv4Config config{
      kStation,
      kMask,
      {{kAnyAddress, kAnyAddress, {10, 0, 2, 2}}, {kAnyAddress, kAnyAddress, kAnyAddress}}};

  std::unique_ptr<Udp4pack> Udp() {
    auto session = Udp4pack::Open(network.controller(), kClientImage,
                                  {kStation, kMask, kResolver, kDnsPort}, &config);
    VORN_ASSERT(session);
    return *std::move(session);
  }

  std::unique_ptr<HttpConnection> Http() {
    auto connection = HttpConnection::Open(network.controller(), kClientImage,
                                           {kStation, kMask, kServer, kHttpPort}, &config);
    VORN_ASSERT(connection);
    return *std::move(connection);
  }

  void Serve(std::map<std::string, std::string> files) {
    network.tcp_peer = [files](std::string_view request) {
      const std::string path(request.substr(4, request.find(' ', 4) - 4));
      const auto file = files.find(path);
      if (file == files.end()) return TcpAnswer{HttpAnswer(404, {"Content-Length: 0"}, ""), false};
      return TcpAnswer{
          HttpAnswer(200, {"Content-Length: " + std::to_string(file->second.size())}, file->second),
          false};
    };
  }
};

TEST_F(NetworkTest, ResolvesThroughACname) {
  network.udp_peer = [](ByteSpan query) -> std::optional<Bytes> {
    return test::DnsReplyTo(query, {{5, {3, 'c', 'd', 'n', 0xC0, 0x0C}}, {1, {198, 51, 100, 7}}});
  };
  const auto session = Udp();
  EXPECT_EQ(network.routes_added, 1u);  // Only the route with a gateway.
  EXPECT_EQ(network.udp_config.RemotePort, kDnsPort);
  EXPECT_EQ(session->station_port(), 49152);
  const auto address = ResolveHost(*session, kHost, 0x1234);
  ASSERT_TRUE(address);
  EXPECT_EQ(*address, kServer);
  ASSERT_EQ(network.datagrams.size(), 1u);
  EXPECT_EQ(network.datagrams[0], *BuildDnsQuery(0x1234, kHost));
}

TEST_F(NetworkTest, ASilentOrUnhelpfulResolverFails) {
  network.udp_peer = [](ByteSpan query) -> std::optional<Bytes> {
    return test::DnsReplyTo(query, {});
  };
  auto session = Udp();
  EXPECT_EQ(ResolveHost(*session, kHost, 1).status(), EFI_NOT_FOUND);
  network.silent = true;
  const auto before = firmware.events().now();
  EXPECT_EQ(ResolveHost(*session, kHost, 2).status(), EFI_TIMEOUT);
  EXPECT_GE(firmware.events().now() - before, kUdpLimit);
  EXPECT_LT(firmware.events().now() - before, kUdpLimit + Duration(1000));
  session.reset();
  EXPECT_EQ(network.live_children(), 0u);
}

TEST_F(NetworkTest, FetchesTheIndexAndTheImage) {
  const Bytes image = test::ImageBytes(300'000);
  const Bytes zip = test::ZipOf("Q9ULTRA.CAP", image);
  const std::string index =
      "<version> 4301\r\n<release-date> 07/12/2018\r\n<path>/pub/img/Q9ULTRA.zip\r\n";
  Serve(
      {{"/pub/idx/Q9.idx", index}, {"/pub/img/Q9ULTRA.zip", std::string(zip.begin(), zip.end())}});
  const auto connection = Http();
  EXPECT_EQ(network.tcp_config.AccessPoint.RemotePort, kHttpPort);
  EXPECT_EQ(network.tcp_config.ControlOption->ConnectionTimeout, 15u);

  const auto body = connection->HTTP_GET("update.example.org", "/pub/idx/Q9.idx");
  ASSERT_TRUE(body);
  const UpdateIndex parsed =
      AnalyzeIdx({reinterpret_cast<const char*>(body->bytes.data()), body->size});
  EXPECT_EQ(parsed.version, 4301u);
  EXPECT_THAT(network.requests[0], HasSubstr("Host: update.example.org\r\n"));

  const auto file = DownloadFile(*connection, kHost, "/pub/img/Q9ULTRA.zip", true);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->image);
  EXPECT_TRUE(std::ranges::equal(file->image->data, image));
  EXPECT_EQ(CopyNameFor(file->image->name), u"\\Q9ULTRA.CAP");
  EXPECT_EQ(network.connections, 1u);
  EXPECT_EQ(connection->received(), 0u);  // Outside a receive.
}

TEST_F(NetworkTest, FailedAnswers) {
  const Bytes zip = test::ZipOf("A.CAP", test::ImageBytes(20'000), 1);
  Serve({{"/bad.zip", std::string(zip.begin(), zip.end())}});
  auto connection = Http();
  EXPECT_EQ(connection->HTTP_GET(kHost, "/missing").status(), EFI_HTTP_ERROR);
  EXPECT_EQ(DownloadFile(*connection, kHost, "/bad.zip", true).status(), EFI_CRC_ERROR);

  // Answers that are not a 200 with a length, each with the failure it is told by.
  const std::pair<TcpAnswer, EFI_STATUS> answers[] = {
      {{HttpAnswer(301, {"Location: http://elsewhere/", "Content-Length: 0"}, ""), false},
       EFI_HTTP_ERROR},
      {{HttpAnswer(200, {"Transfer-Encoding: chunked"}, "5\r\nhello\r\n0\r\n\r\n"), false},
       EFI_PROTOCOL_ERROR},
      {{HttpAnswer(200, {"Content-Length: 100"}, "only a part"), true}, EFI_CONNECTION_FIN},
      {{"", true}, EFI_NO_RESPONSE},
  };
  for (const auto& [answer, status] : answers) {
    network.tcp_peer = [&answer](std::string_view) { return answer; };
    EXPECT_EQ(connection->HTTP_GET(kHost, "/x").status(), status) << answer.bytes;
  }

  // Silence is not a closed connection: it is not asked again on another.
  network.silent = true;
  connection = Http();
  const size_t connections = network.connections;
  const auto asked = firmware.events().now();
  EXPECT_EQ(connection->HTTP_GET(kHost, "/anything").status(), EFI_TIMEOUT);
  EXPECT_LT(firmware.events().now() - asked, kIdleLimit + Duration(1000));
  EXPECT_EQ(network.connections, connections);
  EXPECT_EQ(network.requests.back(), *BuildGetRequest(kHost, "/anything"));
  EXPECT_EQ(std::ranges::count(network.requests, network.requests.back()), 1);
}

TEST_F(NetworkTest, AnAnswerNotTakenLeavesNothingForTheNextRequest) {
  network.tcp_peer = [](std::string_view request) {
    if (request.starts_with("GET /missing "))
      return TcpAnswer{HttpAnswer(404, {"Content-Length: 6000"}, std::string(6000, '<')), false};
    return TcpAnswer{HttpAnswer(200, {"Content-Length: 5"}, "index"), false};
  };
  const auto connection = Http();
  EXPECT_EQ(connection->HTTP_GET(kHost, "/missing").status(), EFI_HTTP_ERROR);
  const auto body = connection->HTTP_GET(kHost, "/a");
  ASSERT_TRUE(body);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(body->bytes.data()), body->size), "index");
  EXPECT_EQ(network.connections, 2u);
}

TEST_F(NetworkTest, ReconnectsOnceWhenTheServerDroppedTheConnection) {
  Serve({{"/a", "first"}, {"/b", "second"}});
  network.close_idle_connections = true;
  const auto connection = Http();
  ASSERT_TRUE(connection->HTTP_GET(kHost, "/a"));
  const auto again = connection->HTTP_GET(kHost, "/b");
  ASSERT_TRUE(again);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(again->bytes.data()), again->size), "second");
  EXPECT_EQ(network.connections, 2u);
}

TEST_F(NetworkTest, CopiesGoToDirectUsbSticksOnly) {
  test::MemoryVolume& stick = firmware.AttachVolume(test::UsbDevicePath(1));
  test::MemoryVolume& disk = firmware.AttachVolume(test::SataDevicePath(0));
  const uefi::DevicePath behind_bridge = uefi::DevicePath()
                                             .With(DevicePathKind::kAcpi, Bytes(8))
                                             .With(DevicePathKind::kPci, Bytes(2))
                                             .With(DevicePathKind::kPci, Bytes(2))
                                             .With(DevicePathKind::kUsb, Bytes(2));
  test::MemoryVolume& bridged = firmware.AttachVolume(behind_bridge);
  stick.Put(u"\\Q9.CAP", Bytes(5000, 0xEE));
  const Bytes image = {1, 2, 3};
  EXPECT_OK(CopyFileToUSB(u"\\Q9.CAP", image));
  ASSERT_TRUE(stick.Find(u"\\Q9.CAP"));
  EXPECT_EQ(*stick.Find(u"\\Q9.CAP"), image);
  EXPECT_FALSE(disk.Find(u"\\Q9.CAP"));
  EXPECT_FALSE(bridged.Find(u"\\Q9.CAP"));
}

}  // namespace
}  // namespace vorn::net

namespace vorn::net {
namespace {

TEST_F(NetworkTest, CableLinkTakesOnlyABoundLease) {
  const auto kImage = reinterpret_cast<EFI_HANDLE>(0x1000);
  network.dhcp_lease = test::DhcpLease{{10, 0, 2, 15}, {255, 255, 255, 0}, {10, 0, 2, 2}};
  const auto lease = Cable_Init(network.controller(), kImage);
  ASSERT_TRUE(lease);
  EXPECT_EQ(lease->station, (Ipv4Address{10, 0, 2, 15}));
  EXPECT_EQ(lease->mask, (Ipv4Address{255, 255, 255, 0}));
  ASSERT_EQ(lease->routes.size(), 1u);
  EXPECT_EQ(lease->routes[0].gateway, (Ipv4Address{10, 0, 2, 2}));
  EXPECT_EQ(network.dhcp_starts, 1u);

  network.dhcp_bound = true;  // The stack holds a lease already: no exchange.
  ASSERT_TRUE(Cable_Init(network.controller(), kImage));
  EXPECT_EQ(network.dhcp_starts, 1u);

  network.dhcp_bound = false;
  network.dhcp_ends_unbound = true;
  EXPECT_EQ(Cable_Init(network.controller(), kImage).status(), EFI_NO_RESPONSE);
  network.dhcp_ends_unbound = false;

  network.dhcp_lease.reset();
  const auto before = firmware.events().now();
  EXPECT_EQ(Cable_Init(network.controller(), kImage).status(), EFI_TIMEOUT);
  EXPECT_GE(firmware.events().now() - before, std::chrono::seconds(10));
  EXPECT_LE(firmware.events().now() - before, std::chrono::seconds(11));
  EXPECT_EQ(network.live_children(), 0u);
}

}  // namespace
}  // namespace vorn::net
