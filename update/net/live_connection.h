// The connection that the internet update brings up through the client's five interfaces: the
// link by DHCP, PPPoE or fixed addresses, then the update host's address, then HTTP. It stays up
// after a success, so that a second visit goes straight to the index.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/result.h"
#include "platform/base/secret.h"
#include "update/net/addresses.h"
#include "update/net/protocols.h"

namespace vorn::net {

enum class ConnectionMode : uint8_t { kNone = 0, kDhcp = 1, kPppoe = 2, kFixed = 3 };

struct FixedAddresses {
  Ipv4Address station = kAnyAddress;
  Ipv4Address mask = kAnyAddress;
  Ipv4Address gateway = kAnyAddress;
  Ipv4Address dns = kAnyAddress;
};

struct ConnectRequest {
  ConnectionMode mode = ConnectionMode::kNone;
  std::string host;                    // The update host.
  Ipv4Address resolver = kAnyAddress;  // Asked in DHCP mode, and when another stays silent.
  std::string account;                 // PPPoE only.
  SecretBytes password;
  FixedAddresses fixed;
  size_t interface_index = 0;
};

// How a failed attempt is to be told. A link that never came up has nothing to end.
enum class FailureKind : uint8_t {
  kLinkNotUp,   // The link could not be started: nothing else is torn down.
  kAfterLink,   // The link came up; something later failed, and the link is ended.
  kLookupQuiet  // A fixed address whose name lookup failed: the caller decides.
};

struct ConnectFailure {
  EFI_STATUS status = EFI_DEVICE_ERROR;
  FailureKind kind = FailureKind::kLinkNotUp;
};

// What the user is told of a failed index or download: the server could not be reached or
// said nothing, it has no such file, or what came was cut, unreadable or damaged.
enum class FetchFailure : uint8_t { kUnreachable, kNotFound, kDamaged };
FetchFailure ClassifyFetchFailure(EFI_STATUS status);

// How many network cards the client can use for that mode; the update tries a second one only
// when there are exactly two.
inline constexpr size_t kTwoInterfaces = 2;
inline constexpr size_t kDnsAttempts = 3;

class LiveConnection {
 public:
  explicit LiveConnection(EFI_HANDLE image);
  ~LiveConnection();
  LiveConnection(const LiveConnection&) = delete;
  LiveConnection& operator=(const LiveConnection&) = delete;

  // The five interfaces on a handle of their own, made anew before each attempt.
  EFI_STATUS InstallNetworkProtocols();
  // Every failure leaves no session of the attempt behind; a warning status is a success.
  std::optional<ConnectFailure> ConnectLiveUpdate(const ConnectRequest& request);
  // Ends the link and every session. Safe to call when nothing is up.
  void Stop();

  bool connected() const { return connected_; }
  ConnectionMode mode() const { return mode_; }
  // The number of cards the last attempt's link could use.
  size_t interface_count() const { return interface_count_; }

  // The update index from the host; the index itself stays with the session.
  Result<const UpdateIndex*> FetchIndex(std::string_view host, std::string_view path);
  // The image, unzipped, and a copy of it on every stick. Both give statuses that
  // ClassifyFetchFailure tells apart.
  Result<ByteSpan> Download(std::string_view host, std::string_view path);
  // Bytes announced and received of the download in progress, 0 and 0 outside one.
  std::pair<uint64_t, uint64_t> DownloadProgress();

 private:
  struct Interfaces;

  Result<Ip4ConfigData> StartLink(const ConnectRequest& request, size_t& index);
  Result<Ip4ConfigData> StartPppoe(const ConnectRequest& request, size_t& index);
  EFI_STATUS Resolve(const ConnectRequest& request, size_t index, const Ip4ConfigData* config);
  EFI_STATUS ConnectHttp(size_t index, const Ip4ConfigData* config);
  void CloseAttempt();

  EFI_HANDLE image_;
  std::unique_ptr<Interfaces> interfaces_;
  ConnectionMode mode_ = ConnectionMode::kNone;
  bool connected_ = false;
  size_t interface_count_ = 0;
  Ip4RouteEntry route_{};
  PPPOEService* pppoe_ = nullptr;
  DNSptr* dns_ = nullptr;
  HTTPptr* http_ = nullptr;
  Ipv4Address station_ = kAnyAddress;
  Ipv4Address mask_ = kAnyAddress;
};

}  // namespace vorn::net
