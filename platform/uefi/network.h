// Thin wrappers over the firmware's network protocols. Each holds a child's interface that the
// caller opened and owns; the tokens handed in stay the caller's until they complete or are
// cancelled.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/network.h"

namespace vorn::uefi {

// Where a service binding makes and ends its children.
class ServiceBinding {
 public:
  ServiceBinding() = default;
  explicit ServiceBinding(EFI_SERVICE_BINDING_PROTOCOL* binding) : binding_(binding) {}
  explicit operator bool() const { return binding_ != nullptr; }

  // A driver may answer success without a handle; the caller sees that as null.
  Result<EFI_HANDLE> CreateChild() const;
  EFI_STATUS DestroyChild(EFI_HANDLE child) const;

 private:
  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
};

// A route through a gateway, as UDP4 and TCP4 take it.
struct Ipv4GatewayRoute {
  EFI_IPv4_ADDRESS subnet;
  EFI_IPv4_ADDRESS mask;
  EFI_IPv4_ADDRESS gateway;
};

class Dhcp4 {
 public:
  Dhcp4() = default;
  explicit Dhcp4(EFI_DHCP4_PROTOCOL* dhcp) : dhcp_(dhcp) {}
  explicit operator bool() const { return dhcp_ != nullptr; }

  Result<EFI_DHCP4_MODE_DATA> ModeData() const;
  EFI_STATUS Configure(EFI_DHCP4_CONFIG_DATA& config) const;
  // Signals `completed` once the process has ended, bound or not.
  EFI_STATUS Start(EFI_EVENT completed) const;
  EFI_STATUS Stop() const;

 private:
  EFI_DHCP4_PROTOCOL* dhcp_ = nullptr;
};

namespace internal {

// What the children that queue tokens have alike. A token stays the caller's until it completes or
// is cancelled.
template <typename Protocol, typename Token, typename CancelToken = Token>
class QueuingChild {
 public:
  QueuingChild() = default;
  explicit QueuingChild(Protocol* protocol) : protocol_(protocol) {}
  explicit operator bool() const { return protocol_ != nullptr; }

  EFI_STATUS Transmit(Token& token) const { return protocol_->Transmit(protocol_, &token); }
  EFI_STATUS Receive(Token& token) const { return protocol_->Receive(protocol_, &token); }
  EFI_STATUS Cancel(CancelToken& token) const { return protocol_->Cancel(protocol_, &token); }
  // Moves the driver's queues along. Its answer says only whether there was work, which no
  // caller needs, so it is not passed on.
  void Poll() const { IgnoreError(protocol_->Poll(protocol_)); }

 protected:
  Protocol* protocol_ = nullptr;
};

}  // namespace internal

class ManagedNetwork : public internal::QueuingChild<EFI_MANAGED_NETWORK_PROTOCOL,
                                                     EFI_MANAGED_NETWORK_COMPLETION_TOKEN> {
 public:
  using QueuingChild::QueuingChild;

  // The mode of the card beneath.
  Result<EFI_SIMPLE_NETWORK_MODE> NetworkMode() const;
  EFI_STATUS Configure(EFI_MANAGED_NETWORK_CONFIG_DATA& config) const;
  // Stops the child and drops what it has queued.
  EFI_STATUS Reset() const;
};

class Udp4 : public internal::QueuingChild<EFI_UDP4_PROTOCOL, EFI_UDP4_COMPLETION_TOKEN> {
 public:
  using QueuingChild::QueuingChild;

  EFI_STATUS Configure(EFI_UDP4_CONFIG_DATA& config) const;
  // What the child was configured with, the port that the driver chose among it.
  Result<EFI_UDP4_CONFIG_DATA> ConfigData() const;
  EFI_STATUS AddRoute(Ipv4GatewayRoute route) const;
};

class Tcp4 : public internal::QueuingChild<EFI_TCP4_PROTOCOL, EFI_TCP4_IO_TOKEN,
                                           EFI_TCP4_COMPLETION_TOKEN> {
 public:
  using QueuingChild::QueuingChild;

  EFI_STATUS Configure(EFI_TCP4_CONFIG_DATA& config) const;
  // Aborts the connection and takes the child back to its unconfigured state.
  EFI_STATUS Reset() const;
  EFI_STATUS AddRoute(Ipv4GatewayRoute route) const;
  EFI_STATUS Connect(EFI_TCP4_CONNECTION_TOKEN& token) const;
  EFI_STATUS Close(EFI_TCP4_CLOSE_TOKEN& token) const;
  EFI_STATUS CancelAll() const;
};

}  // namespace vorn::uefi
