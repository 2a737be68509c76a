// The network client on the machine's own network stack: an address by DHCP, a lookup, and the
// index and the image from an nginx at the address found, or at the address that QEMU forwards to
// the host when no lookup answers.
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/machine/guests/report.h"
#include "update/net/cable_link.h"
#include "update/net/dns_client.h"
#include "update/net/download.h"
#include "update/net/update_index.h"

namespace vorn::guest {
namespace {

using namespace net;

constexpr Ipv4Address kForwardedServer = {10, 0, 2, 100};
constexpr Ipv4Address kQemuResolver = {10, 0, 2, 3};
constexpr std::string_view kHost = "update.example.org";

void ConnectEverything() {
  for (const EFI_HANDLE handle : uefi::EveryHandle()) {
    IgnoreError(uefi::Boot().ConnectController(handle, nullptr, nullptr, 1));
  }
}

std::u16string Dotted(const Ipv4Address& address) {
  return WideSPrint(u"%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

EFI_STATUS Run(EFI_HANDLE image) {
  ConnectEverything();
  const std::vector<EFI_HANDLE> cards = uefi::HandlesWith(kDhcp4ServiceBindingGuid);
  Report(u"cards: %d", cards.size());
  if (cards.empty()) return EFI_NOT_FOUND;
  const Ipv4Config lease = TRY(CableInit(cards[0], image));
  Report(u"lease: %s/%s via %s", Dotted(lease.station), Dotted(lease.mask),
         Dotted(lease.routes[0].gateway));

  auto udp = TRY(UdpSession::Open(cards[0], image,
                                  {lease.station, lease.mask, kQemuResolver, kDnsPort}, &lease));
  const auto found = ResolveHost(*udp, kHost, 0x4242);
  const Ipv4Address server = found ? *found : kForwardedServer;
  Report(u"lookup: %r %s", found.status(), Dotted(server));

  auto http = TRY(HttpConnection::Open(cards[0], image,
                                       {lease.station, lease.mask, server, kHttpPort}, &lease));
  const HttpBody index_body = TRY(http->Get(kHost, "/pub/idx/Q9.idx"));
  const UpdateIndex index = AnalyzeIdx({reinterpret_cast<const char*>(index_body.bytes.data()),
                                        static_cast<size_t>(index_body.size)});
  Report(u"index: %ld %s", index.version, index.name);
  const std::string path = Narrow(index.directory) + "/" + Narrow(index.name);
  const DownloadedFile file = TRY(DownloadFile(*http, kHost, path, true));
  uint32_t crc = 0;
  TRY(uefi::Boot().CalculateCrc32(file.image->data.data(), file.image->data.size(), &crc));
  Report(u"image: %s %d bytes crc %08x", file.image->name, file.image->data.size(), crc);
  const auto name = CopyNameFor(file.image->name);
  if (!name) return EFI_INVALID_PARAMETER;
  Report(u"copy: %r", CopyFileToUsb(*name, {file.image->data.data(), file.image->data.size()}));
  return http->Close();
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE image) {
  Report(u"client: %r.", Run(image));
  uefi::ResetSystem(EfiResetShutdown);
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
