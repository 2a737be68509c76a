#include "update/net/protocols.h"

#include <cstring>
#include <list>

#include "platform/base/build_settings.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "update/net/cable_link.h"
#include "update/net/debug_log.h"
#include "update/net/dns_client.h"
#include "update/net/dns_message.h"
#include "update/net/download.h"
#include "update/net/pppoe_link.h"

namespace vorn::net {

class DNSptr {
 public:
  Ipv4Address station;
  Ipv4Address mask;
  Ipv4Address resolver;
  std::unique_ptr<Udp4pack> udp;
};

class HTTPptr {
 public:
  Ipv4Address station;
  Ipv4Address mask;
  std::unique_ptr<HttpConnection> connection;
  UpdateIndex index;
  std::optional<DownloadedFile> download;
};

class PPPOEService {
 public:
  std::unique_ptr<PppoeLink> link;
};

namespace {

// The sessions that the members handed out belong to the client, for as long as the image runs.
struct ClientState {
  SharedAddresses addresses{};
  std::list<std::unique_ptr<DNSptr>> dns;
  std::list<std::unique_ptr<HTTPptr>> http;
  std::list<std::unique_ptr<PPPOEService>> pppoe;
  std::list<std::vector<Ip4RouteEntry>> route_tables;
  std::u16string last_entry_name = std::u16string(kDownloadName);
  HttpConnection* downloading = nullptr;
};

ClientState& State() { return Global<ClientState>(); }

std::optional<Ipv4Config> ConfigOf(const Ip4ConfigData* data) {
  if (!data) return std::nullopt;
  Ipv4Config config{FromEfi(data->StationAddress), FromEfi(data->SubnetMask), {}};
  for (uint32_t i = 0; data->RouteTable && i < data->RouteTableSize; ++i) {
    const Ip4RouteEntry& route = data->RouteTable[i];
    config.routes.push_back(
        {FromEfi(route.SubnetAddress), FromEfi(route.SubnetMask), FromEfi(route.GatewayAddress)});
  }
  return config;
}

// The handles with that binding, in a pool array that the caller frees.
EFI_STATUS ListHandles(const EFI_GUID& binding, size_t* count, EFI_HANDLE** handles,
                       std::string_view failure) {
  if (!count || !handles) return EFI_INVALID_PARAMETER;
  auto found = uefi::HandleBufferWith(binding);
  if (!found) {
    DebugPrint("%a = %r", failure, found.status());
    return found.status();
  }
  *count = found->size() / sizeof(EFI_HANDLE);
  *handles = static_cast<EFI_HANDLE*>(found->Release());
  return EFI_SUCCESS;
}

std::string_view AsciiOrEmpty(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

std::string_view CredentialIn(const char (&field)[PppoeConfig::kFieldSize]) {
  const std::string_view text(field, strnlen(field, PppoeConfig::kFieldSize));
  return text.substr(0, kMaxCredentialLength);
}

// Cable.

EFI_STATUS CableDeviceHandle(VornCableProtocol*, size_t* count, EFI_HANDLE** handles) {
  return ListHandles(kDhcp4ServiceBindingGuid, count, handles,
                     "Locate Handle Buffer support Ip4 Config2");
}

EFI_STATUS CableStart(VornCableProtocol* self, EFI_HANDLE controller, Ip4ConfigData* data) {
  if (!self || !data) return EFI_INVALID_PARAMETER;
  const Ipv4Config lease = TRY(Cable_Init(controller, self->ImageHandle));
  std::vector<Ip4RouteEntry>& table = State().route_tables.emplace_back();
  for (const Ipv4Route& route : lease.routes)
    table.push_back({ToEfi(route.subnet), ToEfi(route.mask), ToEfi(route.gateway)});
  *data = {ToEfi(lease.station), ToEfi(lease.mask), static_cast<uint32_t>(table.size()),
           table.data()};
  return EFI_SUCCESS;
}

EFI_STATUS CableStop(VornCableProtocol*) { return EFI_SUCCESS; }

// PPPoE.

EFI_STATUS PppoeDeviceHandle(VornPppoeProtocol*, size_t* count, EFI_HANDLE** handles) {
  return ListHandles(kManagedNetworkServiceBindingGuid, count, handles,
                     "Error: Locate Handle Buffer");
}

EFI_STATUS PPPOEInit(VornPppoeProtocol* self, EFI_HANDLE controller, PPPOEService** service,
                     const PppoeConfig* config) {
  if (!controller) return EFI_ABORTED;
  if (!self || !service || !config) return EFI_INVALID_PARAMETER;
  // The password goes straight into wiped memory, never through an ordinary string.
  const std::string_view password = CredentialIn(config->Login_Password);
  auto link = PppoeLink::Init(controller, self->ImageHandle, std::string(Settings().pppoe_service),
                              {std::string(CredentialIn(config->Login_Name)),
                               SecretBytes(password.begin(), password.end())});
  if (!link) {
    DebugPrint("PPPOE Environment Init Fail = %r", link.status());
    return link.status();
  }
  auto& made = State().pppoe.emplace_back(std::make_unique<PPPOEService>());
  made->link = *std::move(link);
  *service = made.get();
  return EFI_SUCCESS;
}

EFI_STATUS PppoeDiscovery(VornPppoeProtocol*, PPPOEService* service) {
  if (!service || !service->link) return EFI_INVALID_PARAMETER;
  return service->link->Discovery();
}

EFI_STATUS PppoeSession(VornPppoeProtocol*, PPPOEService* service, EFI_IPv4_ADDRESS* address,
                        EFI_IPv4_ADDRESS* dns) {
  if (!service || !service->link || !address || !dns) return EFI_INVALID_PARAMETER;
  const PppoeAddresses addresses = TRY(service->link->Session());
  *address = ToEfi(addresses.address);
  *dns = ToEfi(addresses.dns);
  return EFI_SUCCESS;
}

EFI_STATUS PPPOE_Stop(VornPppoeProtocol*, PPPOEService* service) {
  if (!service || !service->link) return EFI_INVALID_PARAMETER;
  return service->link->Stop();
}

// DNS.

EFI_STATUS DnsDeviceHandle(VornDnsProtocol*, size_t* count, EFI_HANDLE** handles) {
  return ListHandles(kUdp4ServiceBindingGuid, count, handles, "DNS : Locate Handle Buffer");
}

EFI_STATUS DNSInit(VornDnsProtocol*, DNSptr** session, EFI_IPv4_ADDRESS mask) {
  DebugPrint("DNS Init Start");
  if (!session) return EFI_INVALID_PARAMETER;
  auto& made = State().dns.emplace_back(std::make_unique<DNSptr>());
  made->station = FromEfi(State().addresses.LocalAddress);
  made->mask = FromEfi(mask);
  made->resolver = FromEfi(State().addresses.NameServerAddress);
  *session = made.get();
  return EFI_SUCCESS;
}

EFI_STATUS DNSConnect(VornDnsProtocol* self, EFI_HANDLE controller, const Ip4ConfigData* data,
                      DNSptr* session) {
  if (!controller) return EFI_ABORTED;
  if (!self || !session) return EFI_INVALID_PARAMETER;
  DebugPrint("DNS Connect start");
  const auto config = ConfigOf(data);
  auto udp = Udp4pack::Open(controller, self->ImageHandle,
                            {session->station, session->mask, session->resolver, kDnsPort},
                            config ? &*config : nullptr);
  if (!udp) {
    DebugPrint("Open Udp4 Protocol Fail");
    return udp.status();
  }
  session->udp = *std::move(udp);
  return EFI_SUCCESS;
}

EFI_STATUS Resolve(DNSptr* session, std::string_view host) {
  if (!session || !session->udp) return EFI_INVALID_PARAMETER;
  const auto time = uefi::GetTime();
  const auto address =
      ResolveHost(*session->udp, host, static_cast<uint16_t>(time ? GetClockRandom(*time) : 0));
  if (address.status() == EFI_NOT_FOUND) return kDnsReplyRejected;
  State().addresses.RemoteIP = ToEfi(TRY(address));
  return EFI_SUCCESS;
}

EFI_STATUS DNS_GetIPbyName(VornDnsProtocol*, DNSptr* session, const char* host) {
  return Resolve(session, AsciiOrEmpty(host));
}

EFI_STATUS DNS_GetIdxIPbyName(VornDnsProtocol*, DNSptr* session) {
  return Resolve(session, Settings().fixed_update_host);
}

// HTTP.

EFI_STATUS HttpDeviceHandle(VornHttpProtocol*, size_t* count, EFI_HANDLE** handles) {
  return ListHandles(kTcp4ServiceBindingGuid, count, handles, "Locate Handle Buffer");
}

EFI_STATUS ParseIPv4Text(const char16_t* text, EFI_IPv4_ADDRESS* address) {
  if (const auto parsed = ParseIpv4Text(vorn::TextOrEmpty(text)); parsed && address)
    *address = ToEfi(*parsed);
  return EFI_SUCCESS;
}

EFI_STATUS HTTPInit(VornHttpProtocol*, HTTPptr** session, EFI_IPv4_ADDRESS station,
                    EFI_IPv4_ADDRESS mask) {
  DebugPrint("HTTP Init Start");
  if (!session) return EFI_INVALID_PARAMETER;
  auto& made = State().http.emplace_back(std::make_unique<HTTPptr>());
  made->station = FromEfi(station);
  made->mask = FromEfi(mask);
  *session = made.get();
  return EFI_SUCCESS;
}

EFI_STATUS HTTPConnect(VornHttpProtocol* self, EFI_HANDLE controller, const Ip4ConfigData* data,
                       HTTPptr* session) {
  if (!controller) return EFI_ABORTED;
  if (!self || !session) return EFI_INVALID_PARAMETER;
  const auto config = ConfigOf(data);
  auto connection = HttpConnection::Open(
      controller, self->ImageHandle,
      {session->station, session->mask, FromEfi(State().addresses.RemoteIP), kHttpPort},
      config ? &*config : nullptr);
  if (!connection) return connection.status();
  session->connection = *std::move(connection);
  return EFI_SUCCESS;
}

EFI_STATUS GET_Idx(VornHttpProtocol*, HTTPptr* session, const char* host, const char* path) {
  if (!session || !session->connection || !host || !path) return EFI_INVALID_PARAMETER;
  auto body = session->connection->HTTP_GET(host, path);
  DebugPrint("GET_Idx Status = %r", body.status());
  if (!body) return body.status() == EFI_HTTP_ERROR ? kHttpFailure : body.status();
  session->index = AnalyzeIdx(
      {reinterpret_cast<const char*>(body->bytes.data()), static_cast<size_t>(body->size)});
  DebugPrint("Final (HTTPptr->IdexDataptr)->Version = %04ld", session->index.version);
  return EFI_SUCCESS;
}

EFI_STATUS HTTPDisconnect(VornHttpProtocol*, HTTPptr* session) {
  if (!session || !session->connection) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = session->connection->Close();
  session->connection.reset();
  return status;
}

// Download.

EFI_STATUS Download_File(VornDownloadProtocol* self, const char* host, const char* path,
                         uint8_t unzip, uint8_t copy_to_usb, const uint8_t** image,
                         size_t* image_size) {
  if (!self || !path) return EFI_INVALID_PARAMETER;
  HTTPptr* session = self->HTTPptr;
  if (!session || !session->connection) return EFI_NOT_READY;
  ClientState& state = State();
  state.downloading = session->connection.get();
  const ScopeExit done([&state] { state.downloading = nullptr; });
  auto file = DownloadFile(*session->connection, AsciiOrEmpty(host), path, unzip != 0);
  if (!file) return file.status() == EFI_HTTP_ERROR ? kHttpFailure : file.status();
  session->download = *std::move(file);
  const DownloadedFile& downloaded = *session->download;
  if (downloaded.image) {
    if (auto name = CopyNameFor(downloaded.image->name)) state.last_entry_name = *name;
    if (image) *image = downloaded.image->data.data();
    if (image_size) *image_size = downloaded.image->data.size();
  }
  if (copy_to_usb) {
    const ByteSpan bytes =
        downloaded.image
            ? ByteSpan(downloaded.image->data.data(), downloaded.image->data.size())
            : ByteSpan(downloaded.zip.bytes.data(), static_cast<size_t>(downloaded.zip.size));
    // The copy goes beside a download that has succeeded, and its result is not wanted.
    IgnoreError(CopyFileToUSB(state.last_entry_name, bytes));
  }
  return EFI_SUCCESS;
}

EFI_STATUS GetDownloadProgress(VornDownloadProtocol*, uint64_t* total, uint64_t* received) {
  const HttpConnection* running = State().downloading;
  if (total) *total = running ? running->content_length() : 0;
  if (received) *received = running ? running->received() : 0;
  return EFI_SUCCESS;
}

}  // namespace

SharedAddresses& NetworkAddresses() { return State().addresses; }

VornCableProtocol MakeCableProtocol(EFI_HANDLE image) {
  return {image, CableDeviceHandle, CableStart, CableStop};
}

VornPppoeProtocol MakePppoeProtocol(EFI_HANDLE image) {
  return {image, nullptr, PppoeDeviceHandle, PPPOEInit, PppoeDiscovery, PppoeSession, PPPOE_Stop};
}

VornDnsProtocol MakeDnsProtocol(EFI_HANDLE image) {
  return {image,      nullptr,         DnsDeviceHandle,   DNSInit,
          DNSConnect, DNS_GetIPbyName, DNS_GetIdxIPbyName};
}

VornHttpProtocol MakeHttpProtocol(EFI_HANDLE image) {
  return {image,    nullptr,     nullptr, HttpDeviceHandle, ParseIPv4Text,
          HTTPInit, HTTPConnect, GET_Idx, nullptr,          HTTPDisconnect};
}

VornDownloadProtocol MakeDownloadProtocol() {
  return {nullptr, Download_File, GetDownloadProgress};
}

const UpdateIndex* IndexOf(const HTTPptr* session) { return session ? &session->index : nullptr; }

namespace {

// Only a session that the client still holds is touched.
template <typename Session>
Session* Held(std::list<std::unique_ptr<Session>>& sessions, const Session* session) {
  const auto found =
      std::ranges::find_if(sessions, [session](const auto& held) { return held.get() == session; });
  return found == sessions.end() ? nullptr : found->get();
}

template <typename Session>
void Drop(std::list<std::unique_ptr<Session>>& sessions, const Session* session) {
  sessions.remove_if([session](const auto& held) { return held.get() == session; });
}

}  // namespace

void CloseSession(DNSptr* session) { Drop(State().dns, session); }

void CloseSession(HTTPptr* session) {
  ClientState& state = State();
  HTTPptr* held = Held(state.http, session);
  if (!held) return;
  if (state.downloading == held->connection.get()) state.downloading = nullptr;
  Drop(state.http, held);
}

void CloseSession(PPPOEService* service) {
  PPPOEService* held = Held(State().pppoe, service);
  if (!held) return;
  // The session is given back whatever its link answers: nothing of it is used again.
  if (held->link) IgnoreError(held->link->Stop());
  Drop(State().pppoe, held);
}

}  // namespace vorn::net
