#include "update/net/live_connection.h"

#include <algorithm>

#include "platform/base/scope.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "update/net/debug_log.h"
#include "update/net/ip_config.h"
#include "update/net/ppp_link.h"

namespace vorn::net {

// The interface records, the handle they are installed on, and the cards each kind can use.
struct LiveConnection::Interfaces {
  explicit Interfaces(EFI_HANDLE image)
      : cable(MakeCableProtocol(image)),
        pppoe(MakePppoeProtocol(image)),
        dns(MakeDnsProtocol(image)),
        http(MakeHttpProtocol(image)) {}

  VornCableProtocol cable;
  VornPppoeProtocol pppoe;
  VornDnsProtocol dns;
  VornHttpProtocol http;
  VornDownloadProtocol download = MakeDownloadProtocol();
  std::vector<uefi::Installation> installed;
};

namespace {

// The client's handle lists are pool arrays.
std::vector<EFI_HANDLE> TakeHandles(EFI_STATUS status, size_t count, EFI_HANDLE* handles) {
  const uefi::PoolPtr<EFI_HANDLE> owned(handles);
  if (IsError(status) || !handles) return {};
  return std::vector<EFI_HANDLE>(handles, handles + count);
}

template <typename Protocol, typename Member>
std::vector<EFI_HANDLE> ListCards(Protocol& protocol, Member member) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  const EFI_STATUS status = member(&protocol, &count, &handles);
  return TakeHandles(status, count, handles);
}

ConnectFailure LinkNotUp(EFI_STATUS status) { return {status, FailureKind::kLinkNotUp}; }
ConnectFailure AfterLink(EFI_STATUS status) { return {status, FailureKind::kAfterLink}; }

// The low byte of each character, as the account field takes it; the field holds no more than
// the client reads.
template <size_t N>
void CopyCredential(char (&field)[N], std::span<const uint8_t> text) {
  const size_t length = std::min(text.size(), kMaxCredentialLength);
  std::copy_n(text.begin(), length, field);
  field[length] = '\0';
}

}  // namespace

FetchFailure ClassifyFetchFailure(EFI_STATUS status) {
  if (status == kHttpFailure) return FetchFailure::kNotFound;
  if (status == EFI_CONNECTION_FIN || status == EFI_PROTOCOL_ERROR || status == EFI_CRC_ERROR)
    return FetchFailure::kDamaged;
  return FetchFailure::kUnreachable;
}

LiveConnection::LiveConnection(EFI_HANDLE image) : image_(image) {}

// The client ends its own sessions when the image goes; only the interfaces are withdrawn here.
LiveConnection::~LiveConnection() = default;

EFI_STATUS LiveConnection::InstallNetworkProtocols() {
  // A new set replaces the old one, whose records the client may still point at: the old ones
  // go first.
  if (!connected_) interfaces_.reset();
  if (interfaces_) return EFI_SUCCESS;
  auto made = std::make_unique<Interfaces>(image_);
  auto first = TRY(uefi::Install(made->dns));
  const EFI_HANDLE handle = first.handle();
  made->installed.push_back(std::move(first));
  made->installed.push_back(TRY(uefi::Install(made->http, handle)));
  made->installed.push_back(TRY(uefi::Install(made->pppoe, handle)));
  made->installed.push_back(TRY(uefi::Install(made->cable, handle)));
  made->installed.push_back(TRY(uefi::Install(made->download, handle)));
  made->dns.Handle = handle;
  made->http.Handle = handle;
  made->pppoe.Handle = handle;
  interfaces_ = std::move(made);
  return EFI_SUCCESS;
}

std::optional<ConnectFailure> LiveConnection::ConnectLiveUpdate(const ConnectRequest& request) {
  if (!interfaces_) return LinkNotUp(EFI_NOT_READY);
  if (connected_) return std::nullopt;
  size_t index = request.interface_index;
  auto link = StartLink(request, index);
  if (!link) {
    CloseAttempt();
    return LinkNotUp(link.status());
  }
  const bool pppoe = request.mode == ConnectionMode::kPppoe;
  const Ip4ConfigData* config = pppoe ? nullptr : &*link;
  if (const EFI_STATUS found = Resolve(request, index, config); found != EFI_SUCCESS) {
    Stop();
    const EFI_STATUS status = IsError(found) ? found : EFI_NOT_FOUND;
    if (request.mode == ConnectionMode::kFixed)
      return ConnectFailure{status, FailureKind::kLookupQuiet};
    return AfterLink(status);
  }
  if (const EFI_STATUS linked = ConnectHttp(index, config); IsError(linked)) {
    Stop();
    return AfterLink(linked);
  }
  interfaces_->http.HTTPptr = http_;
  interfaces_->download.HTTPptr = http_;
  connected_ = true;
  mode_ = request.mode;
  return std::nullopt;
}

Result<Ip4ConfigData> LiveConnection::StartLink(const ConnectRequest& request, size_t& index) {
  Interfaces& ifs = *interfaces_;
  switch (request.mode) {
    case ConnectionMode::kDhcp: {
      const std::vector<EFI_HANDLE> cards = ListCards(ifs.cable, ifs.cable.DeviceHandle);
      interface_count_ = cards.size();
      if (cards.empty()) return EFI_NOT_FOUND;
      Ip4ConfigData lease{};
      index = 0;
      EFI_STATUS status = ifs.cable.Start(&ifs.cable, cards[index], &lease);
      if (IsError(status) && cards.size() == kTwoInterfaces) {
        index = 1;
        status = ifs.cable.Start(&ifs.cable, cards[index], &lease);
      }
      if (IsError(status)) return status;
      station_ = FromEfi(lease.StationAddress);
      mask_ = FromEfi(lease.SubnetMask);
      NetworkAddresses().NameServerAddress = ToEfi(request.resolver);
      return lease;
    }
    case ConnectionMode::kPppoe: return StartPppoe(request, index);
    case ConnectionMode::kFixed: {
      const FixedAddresses& fixed = request.fixed;
      route_ = {ToEfi(kAnyAddress), ToEfi(kAnyAddress), ToEfi(fixed.gateway)};
      station_ = fixed.station;
      mask_ = fixed.mask;
      NetworkAddresses().NameServerAddress = ToEfi(fixed.dns);
      return Ip4ConfigData{ToEfi(fixed.station), ToEfi(fixed.mask), 1, &route_};
    }
    case ConnectionMode::kNone: break;
  }
  return EFI_INVALID_PARAMETER;
}

Result<Ip4ConfigData> LiveConnection::StartPppoe(const ConnectRequest& request, size_t& index) {
  Interfaces& ifs = *interfaces_;
  VornPppoeProtocol& pppoe = ifs.pppoe;
  const std::vector<EFI_HANDLE> cards = ListCards(pppoe, pppoe.DeviceHandle);
  interface_count_ = cards.size();
  if (cards.empty()) return EFI_NOT_FOUND;
  PppoeConfig config{};
  CopyCredential(config.Login_Name, AsBytes(std::string_view(request.account)));
  CopyCredential(config.Login_Password, request.password);
  const ScopeExit wipe([&config] { Wipe(AsWritableBytes(config.Login_Password)); });
  const size_t tries = cards.size() == kTwoInterfaces ? kTwoInterfaces : 1;
  EFI_STATUS status = EFI_NOT_FOUND;
  for (index = 0; index < tries; ++index) {
    EFI_IPv4_ADDRESS address{};
    EFI_IPv4_ADDRESS dns{};
    status = pppoe.PPPOEInit(&pppoe, cards[index], &pppoe_, &config);
    if (!IsError(status)) status = pppoe.Discovery(&pppoe, pppoe_);
    if (!IsError(status)) status = pppoe.Session(&pppoe, pppoe_, &address, &dns);
    if (!IsError(status)) {
      station_ = FromEfi(address);
      mask_ = kHostMask;
      NetworkAddresses().NameServerAddress = dns;
      // A server that names no resolver leaves the lookup to the fixed one.
      if (FromEfi(dns) == kAnyAddress)
        NetworkAddresses().NameServerAddress = ToEfi(request.resolver);
      return Ip4ConfigData{address, ToEfi(kHostMask), 0, nullptr};
    }
    CloseSession(pppoe_);
    pppoe_ = nullptr;
  }
  return status;
}

EFI_STATUS LiveConnection::Resolve(const ConnectRequest& request, size_t index,
                                   const Ip4ConfigData* config) {
  VornDnsProtocol& dns = interfaces_->dns;
  const std::vector<EFI_HANDLE> cards = ListCards(dns, dns.DNSDeviceHandle);
  if (index >= cards.size()) return EFI_NOT_FOUND;
  NetworkAddresses().LocalAddress = ToEfi(station_);
  EFI_STATUS status = EFI_NOT_FOUND;
  for (size_t attempt = 0; attempt < kDnsAttempts; ++attempt) {
    CloseSession(dns_);
    dns_ = nullptr;
    status = dns.DNSInit(&dns, &dns_, ToEfi(mask_));
    if (!IsError(status)) status = dns.DNSConnect(&dns, cards[index], config, dns_);
    if (!IsError(status)) status = dns.GetIPbyName(&dns, dns_, request.host.c_str());
    // Only silence is worth asking another server about.
    if (status != EFI_TIMEOUT) break;
    DebugPrint("DNS timeout, asking the fixed resolver");
    NetworkAddresses().NameServerAddress = ToEfi(request.resolver);
  }
  // The address is known; the lookup's own session is no longer needed.
  CloseSession(dns_);
  dns_ = nullptr;
  return status;
}

EFI_STATUS LiveConnection::ConnectHttp(size_t index, const Ip4ConfigData* config) {
  VornHttpProtocol& http = interfaces_->http;
  const std::vector<EFI_HANDLE> cards = ListCards(http, http.DeviceHandle);
  if (index >= cards.size()) return EFI_NOT_FOUND;
  TRY(http.HTTPInit(&http, &http_, ToEfi(station_), ToEfi(mask_)));
  return http.HTTPConnect(&http, cards[index], config, http_);
}

void LiveConnection::CloseAttempt() {
  CloseSession(dns_);
  dns_ = nullptr;
  CloseSession(http_);
  http_ = nullptr;
  CloseSession(pppoe_);
  pppoe_ = nullptr;
}

void LiveConnection::Stop() {
  if (interfaces_ && (connected_ ? mode_ : ConnectionMode::kDhcp) == ConnectionMode::kDhcp)
    IgnoreError(interfaces_->cable.Stop(&interfaces_->cable));  // Stopping goes on regardless.
  if (interfaces_) {
    interfaces_->http.HTTPptr = nullptr;
    interfaces_->download.HTTPptr = nullptr;
  }
  CloseAttempt();
  connected_ = false;
  mode_ = ConnectionMode::kNone;
}

Result<const UpdateIndex*> LiveConnection::FetchIndex(std::string_view host,
                                                      std::string_view path) {
  if (!connected_ || !http_) return EFI_NOT_READY;
  VornHttpProtocol& http = interfaces_->http;
  const std::string host_text(host);
  const std::string path_text(path);
  const EFI_STATUS status = http.GET_Idx(&http, http_, host_text.c_str(), path_text.c_str());
  if (status != EFI_SUCCESS) return IsError(status) ? status : EFI_PROTOCOL_ERROR;
  return IndexOf(http_);
}

Result<ByteSpan> LiveConnection::Download(std::string_view host, std::string_view path) {
  if (!connected_ || !http_) return EFI_NOT_READY;
  VornDownloadProtocol& download = interfaces_->download;
  const std::string host_text(host);
  const std::string path_text(path);
  const uint8_t* image = nullptr;
  size_t size = 0;
  constexpr uint8_t kYes = 1;
  const EFI_STATUS status = download.Download_File(&download, host_text.c_str(), path_text.c_str(),
                                                   kYes, kYes, &image, &size);
  if (status != EFI_SUCCESS) return IsError(status) ? status : EFI_PROTOCOL_ERROR;
  if (!image || size == 0) return EFI_PROTOCOL_ERROR;
  return ByteSpan(image, size);
}

std::pair<uint64_t, uint64_t> LiveConnection::DownloadProgress() {
  uint64_t total = 0;
  uint64_t received = 0;
  if (interfaces_) {
    VornDownloadProtocol& download = interfaces_->download;
    // Our own member always answers; without a download both are 0.
    IgnoreError(download.GetDownloadProgress(&download, &total, &received));
  }
  return {total, received};
}

}  // namespace vorn::net
