// The network client over PPPoE on the machine's own network stack: a session with the
// concentrator, then a lookup at the resolver that the session gave (or the fixed one) and the
// index and the image through the link. The test gives the account and, one a line, the passwords
// to try in turn in a variable. What the client logs is copied to the serial line, where the test
// reads it.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/global.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/variable.h"
#include "tests/machine/guests/fetch_update.h"
#include "update/net/dns_client.h"
#include "update/net/pppoe_link.h"

namespace vorn::guest {
namespace {

using namespace net;

constexpr EFI_GUID kTestVendor = "2C8E4F61-7A3B-4D95-B0E2-6F1A9C3D5E70"_guid;
constexpr Ipv4Address kFixedResolver = {192, 0, 2, 53};
constexpr std::string_view kService = "BIOS";
constexpr std::string_view kHost = "update.example.com";
constexpr std::string_view kIndexPath = "/pub/idx/Q9.idx";
constexpr uint16_t kQueryId = 0x4242;

// The client's log lines: status-code data whose header gives its own size, then the text.
struct [[gnu::packed]] DebugData {
  uint16_t header_size;
  uint16_t size;
};

struct LogCopy {
  EFI_STATUS_CODE_PROTOCOL own{};
  decltype(EFI_STATUS_CODE_PROTOCOL::ReportStatusCode) original = nullptr;
  std::optional<uefi::Installation> installation;
};

EFI_STATUS CopyToSerial(EFI_STATUS_CODE_TYPE type, uint32_t value, uint32_t instance,
                        const EFI_GUID* caller, const void* data) {
  if (type == EFI_DEBUG_CODE && data) {
    DebugData header;
    std::memcpy(&header, data, sizeof(header));
    const char* text = static_cast<const char*>(data) + header.header_size;
    std::string_view line(text, strnlen(text, header.size));
    while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    Report(u"log: %a", line);
  }
  const auto original = Global<LogCopy>().original;
  return original ? original(type, value, instance, caller, data) : EFI_SUCCESS;
}

void CopyTheLog() {
  LogCopy& copy = Global<LogCopy>();
  if (auto* reporter = uefi::Locate<EFI_STATUS_CODE_PROTOCOL>()) {
    copy.original = reporter->ReportStatusCode;
    reporter->ReportStatusCode = CopyToSerial;
    return;
  }
  copy.own.ReportStatusCode = CopyToSerial;
  if (auto installation = uefi::Install(copy.own)) copy.installation = *std::move(installation);
}

std::vector<std::string> Lines(ByteSpan text) {
  std::vector<std::string> lines(1);
  for (const uint8_t c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(static_cast<char>(c));
    }
  }
  return lines;
}

Result<PppoeAddresses> Attempt(EFI_HANDLE card, EFI_HANDLE image, const std::string& name,
                               const std::string& password, std::unique_ptr<PppoeLink>& kept) {
  auto link = TRY(PppoeLink::Init(card, image, std::string(kService),
                                  {name, SecretBytes(password.begin(), password.end())}));
  const EFI_STATUS discovery = link->Discovery();
  Report(u"discovery: %r", discovery);
  TRY(discovery);
  const auto addresses = link->Session();
  Report(u"session: %r", addresses.status());
  if (!addresses) {
    IgnoreError(link->Stop());
    return addresses.status();
  }
  kept = std::move(link);
  return *addresses;
}

EFI_STATUS Fetch(EFI_HANDLE card, EFI_HANDLE image, const PppoeAddresses& addresses) {
  const Ipv4Address resolver = addresses.dns == kAnyAddress ? kFixedResolver : addresses.dns;
  auto udp =
      TRY(Udp4pack::Open(card, image, {addresses.address, kHostMask, resolver, kDnsPort}, nullptr));
  const Ipv4Address server =
      TRY(Tried(u"lookup", [&] { return ResolveHost(*udp, kHost, kQueryId); }));
  Report(u"lookup: %s at %s", Dotted(server), Dotted(resolver));
  auto http = TRY(HttpConnection::Open(card, image,
                                       {addresses.address, kHostMask, server, kHttpPort}, nullptr));
  TRY(FetchUpdate(*http, kHost, kIndexPath));
  return http->Close();
}

EFI_STATUS Run(EFI_HANDLE image) {
  ConnectEverything();
  CopyTheLog();
  const auto settings = TRY(uefi::GetVariableAlloc({u"VornPppoeTest", kTestVendor}));
  const std::vector<std::string> lines = Lines(settings.data);
  const std::vector<EFI_HANDLE> cards = uefi::HandlesWith(kManagedNetworkServiceBindingGuid);
  Report(u"cards: %d", cards.size());
  if (cards.empty() || lines.size() < 2) return EFI_NOT_FOUND;
  std::unique_ptr<PppoeLink> link;
  Result<PppoeAddresses> addresses = EFI_NOT_STARTED;
  for (size_t i = 1; i < lines.size() && !addresses; ++i)
    addresses = Attempt(cards[0], image, lines[0], lines[i], link);
  TRY(addresses);
  Report(u"addresses: %s dns %s", Dotted(addresses->address), Dotted(addresses->dns));
  const EFI_STATUS fetched = Fetch(cards[0], image, *addresses);
  IgnoreError(link->Stop());
  return fetched;
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE image) {
  Report(u"client: %r.", Run(image));
  uefi::ResetSystem(EfiResetShutdown);
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
