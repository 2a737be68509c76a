// The PPPoE host on a card's managed network: raw frames in and out for the PPPoE client, its
// half-second tick, and the session record that the platform's network driver reads once the
// link is up.
#pragma once

#include <list>
#include <memory>

#include "platform/protocols/pppoe_session.h"
#include "update/net/pppoe_client.h"
#include "update/net/service_child.h"

namespace vorn::net {

// Backstops for peers that neither answer nor give up; the client's own resends end sooner.
inline constexpr Duration kDiscoveryLimit{10'000};
inline constexpr Duration kSessionLimit{120'000};

struct PppoeAddresses {
  Ipv4Address address;
  Ipv4Address dns;  // 0.0.0.0 when the concentrator offered none.
};

class PppoeLink : Pinned {
 public:
  static Result<std::unique_ptr<PppoeLink>> Init(EFI_HANDLE controller, EFI_HANDLE agent,
                                                 std::string service_name,
                                                 PppCredentials credentials);
  ~PppoeLink();

  // EFI_UNSUPPORTED when no concentrator offered the service.
  EFI_STATUS Discovery();
  // EFI_UNSUPPORTED for a failed LCP or IPCP, EFI_INVALID_PARAMETER for refused credentials.
  Result<PppoeAddresses> Session();
  EFI_STATUS Stop();

  const PppoeClient& client() const { return *client_; }

 private:
  struct Transmission;

  PppoeLink() = default;
  EFI_STATUS PPPOE_EnvironmentInit(EFI_HANDLE controller, EFI_HANDLE agent,
                                   std::string service_name, PppCredentials credentials);
  EFI_STATUS PPPOE_ConfigureMnp(uint16_t ether_type);
  EFI_STATUS ArmReceive();
  void PPPOE_ReceiveNotify();
  void PPPOE_TimerCallback();
  void Flush();
  void PPPOE_Send_Frame(Bytes frame);
  void Settle();
  EFI_STATUS Init_MnpConfig();
  void Poll();

  ServiceChild child_;
  uefi::ManagedNetwork mnp_;
  EFI_HANDLE agent_ = nullptr;
  uint32_t media_header_size_ = 0;
  std::unique_ptr<PppoeClient> client_;
  uefi::Event timer_;
  uefi::Event receive_event_;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN receive_token_{};
  bool receiving_ = false;
  bool published_by_us_ = false;
  bool session_filter_ = false;
  std::list<std::unique_ptr<Transmission>> transmissions_;
  volatile bool discovery_settled_ = false;
  volatile bool session_settled_ = false;
  uint32_t random_turn_ = 0;
};

}  // namespace vorn::net
