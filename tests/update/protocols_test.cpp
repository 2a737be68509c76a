#include "update/net/protocols.h"

#include <gmock/gmock.h>

#include "platform/base/global.h"
#include "platform/uefi/pool.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/network.h"
#include "tests/update/support/net_samples.h"

namespace vorn::net {
namespace {

using test::HttpAnswer;
using test::TcpAnswer;

constexpr EFI_IPv4_ADDRESS kStation = {{10, 0, 2, 15}};
constexpr EFI_IPv4_ADDRESS kMask = {{255, 255, 255, 0}};

// The calls of a connection with a fixed address, in the order the update page makes them.
using NetworkInterfaces = test::FirmwareTest;

TEST_F(NetworkInterfaces, CarryAnUpdateFromLookupToStick) {
  test::ScriptedNetwork network(firmware);
  test::MemoryVolume& stick = firmware.AttachVolume(test::UsbDevicePath(2));
  const Bytes image = test::ImageBytes(50'000);
  const Bytes zip = test::ZipOf("BIOS/Q9ULTRA.CAP", image);
  const std::string index =
      "<version> 4301\r\n<release-date> 07/12/2018\r\n<path>/pub/Q9ULTRA.zip\r\n";
  network.udp_peer = [](ByteSpan query) -> std::optional<Bytes> {
    // The first query is refused, as for an unknown name; the second is answered.
    static int queries = 0;
    if (queries++ == 0) return test::DnsReplyTo(query, {});
    return test::DnsReplyTo(query, {{1, {198, 51, 100, 7}}});
  };
  network.tcp_peer = [&](std::string_view request) {
    const std::string& body =
        request.starts_with("GET /pub/idx") ? index : std::string(zip.begin(), zip.end());
    return TcpAnswer{HttpAnswer(200, {"Content-Length: " + std::to_string(body.size())}, body),
                     false};
  };
  const auto image_handle = reinterpret_cast<EFI_HANDLE>(0x2000);
  VornDnsProtocol dns = MakeDnsProtocol(image_handle);
  VornHttpProtocol http = MakeHttpProtocol(image_handle);
  VornDownloadProtocol download = MakeDownloadProtocol();

  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  ASSERT_OK(dns.DNSDeviceHandle(&dns, &count, &handles));
  const uefi::PoolPtr<EFI_HANDLE> owned(handles);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], network.controller());

  Ip4RouteEntry route = {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{10, 0, 2, 2}}};
  const Ip4ConfigData config = {kStation, kMask, 1, &route};
  NetworkAddresses().LocalAddress = kStation;
  NetworkAddresses().NameServerAddress = {{10, 0, 2, 3}};
  DNSptr* lookup = nullptr;
  ASSERT_OK(dns.DNSInit(&dns, &lookup, kMask));
  ASSERT_OK(dns.DNSConnect(&dns, network.controller(), &config, lookup));
  EXPECT_EQ(dns.DNSConnect(&dns, nullptr, &config, lookup), EFI_ABORTED);
  EXPECT_EQ(dns.GetIPbyName(&dns, lookup, "update.example.org"), kDnsReplyRejected);
  ASSERT_OK(dns.GetIPbyName(&dns, lookup, "update.example.org"));
  EXPECT_THAT(NetworkAddresses().RemoteIP.Addr, testing::ElementsAre(198, 51, 100, 7));

  EFI_IPv4_ADDRESS parsed = {{9, 9, 9, 9}};
  ASSERT_OK(http.ParseIPv4Text(u"10.0.0", &parsed));
  EXPECT_THAT(parsed.Addr, testing::ElementsAre(9, 9, 9, 9));
  ASSERT_OK(http.ParseIPv4Text(u"255.255.255.255", &parsed));
  EXPECT_THAT(parsed.Addr, testing::ElementsAre(255, 255, 255, 255));

  HTTPptr* session = nullptr;
  ASSERT_OK(http.HTTPInit(&http, &session, kStation, kMask));
  ASSERT_OK(http.HTTPConnect(&http, network.controller(), &config, session));
  ASSERT_OK(http.GET_Idx(&http, session, "update.example.org", "/pub/idx/Q9.idx"));
  EXPECT_EQ(IndexOf(session)->version, 4301u);
  EXPECT_EQ(IndexOf(session)->name, u"Q9ULTRA.zip");

  download.HTTPptr = session;
  const uint8_t* unpacked = nullptr;
  size_t size = 0;
  ASSERT_OK(download.Download_File(&download, "update.example.org", "/pub/Q9ULTRA.zip", 1, 1,
                                   &unpacked, &size));
  ASSERT_EQ(size, image.size());
  EXPECT_TRUE(std::ranges::equal(ByteSpan(unpacked, size), image));
  ASSERT_TRUE(stick.Find(u"\\Q9ULTRA.CAP"));
  EXPECT_EQ(*stick.Find(u"\\Q9ULTRA.CAP"), image);
  uint64_t total = 1, received = 1;
  ASSERT_OK(download.GetDownloadProgress(&download, &total, &received));
  EXPECT_EQ(total, 0u);
  EXPECT_EQ(received, 0u);

  ASSERT_OK(http.HTTPDisconnect(&http, session));
  // The client keeps its sessions while the image runs; when it ends, every child goes.
  ReleaseGlobals();
  EXPECT_EQ(network.live_children(), 0u);
}

}  // namespace
}  // namespace vorn::net
