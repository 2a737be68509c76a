// The network client on the machine's own network stack: an address by DHCP, a lookup, and the
// index and the image from an nginx at the address found, or at the address that QEMU forwards to
// the host when no lookup answers.
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/machine/guests/fetch_update.h"
#include "update/net/cable_link.h"
#include "update/net/dns_client.h"
#include "update/net/download.h"

namespace vorn::guest {
namespace {

using namespace net;

constexpr Ipv4Address kForwardedServer = {10, 0, 2, 100};
constexpr Ipv4Address kQemuResolver = {10, 0, 2, 3};
constexpr std::string_view kHost = "update.example.org";
EFI_STATUS Run(EFI_HANDLE image) {
  ConnectEverything();
  const std::vector<EFI_HANDLE> cards = uefi::HandlesWith(kDhcp4ServiceBindingGuid);
  Report(u"cards: %d", cards.size());
  if (cards.empty()) return EFI_NOT_FOUND;
  const Ipv4Config lease = TRY(Tried(u"lease", [&] { return Cable_Init(cards[0], image); }));
  Report(u"lease: %s/%s via %s", Dotted(lease.station), Dotted(lease.mask),
         Dotted(lease.routes[0].gateway));

  auto udp = TRY(Udp4pack::Open(cards[0], image,
                                {lease.station, lease.mask, kQemuResolver, kDnsPort}, &lease));
  const auto found = ResolveHost(*udp, kHost, 0x4242);
  const Ipv4Address server = found ? *found : kForwardedServer;
  Report(u"lookup: %r %s", found.status(), Dotted(server));

  // A fetch that runs out of time leaves its connection in the middle of a reply: it is tried
  // again on a connection of its own.
  struct Fetched {
    std::unique_ptr<HttpConnection> http;
    DownloadedFile file;
  };
  Fetched fetched = TRY(Tried(u"fetch", [&]() -> Result<Fetched> {
    auto http = HttpConnection::Open(cards[0], image,
                                     {lease.station, lease.mask, server, kHttpPort}, &lease);
    if (!http) {
      Report(u"connection: %r", http.status());
      return http.status();
    }
    DownloadedFile file = TRY(FetchUpdate(**http, kHost, "/pub/idx/Q9.idx"));
    return Fetched{*std::move(http), std::move(file)};
  }));
  const auto name = CopyNameFor(fetched.file.image->name);
  if (!name) return EFI_INVALID_PARAMETER;
  Report(u"copy: %r",
         CopyFileToUSB(*name, {fetched.file.image->data.data(), fetched.file.image->data.size()}));
  return fetched.http->Close();
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE image) {
  Report(u"client: %r.", Run(image));
  uefi::ResetSystem(EfiResetShutdown);
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
