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

class ManagedNetwork {
 public:
  ManagedNetwork() = default;
  explicit ManagedNetwork(EFI_MANAGED_NETWORK_PROTOCOL* mnp) : mnp_(mnp) {}
  explicit operator bool() const { return mnp_ != nullptr; }

  // The mode of the card beneath.
  Result<EFI_SIMPLE_NETWORK_MODE> NetworkMode() const;
  EFI_STATUS Configure(EFI_MANAGED_NETWORK_CONFIG_DATA& config) const;
  // Stops the child and drops what it has queued.
  EFI_STATUS Reset() const;
  EFI_STATUS Transmit(EFI_MANAGED_NETWORK_COMPLETION_TOKEN& token) const;
  EFI_STATUS Receive(EFI_MANAGED_NETWORK_COMPLETION_TOKEN& token) const;
  EFI_STATUS Cancel(EFI_MANAGED_NETWORK_COMPLETION_TOKEN& token) const;
  // Moves the driver's queues along. Its answer says only whether there was work, which no
  // caller needs, so it is not passed on.
  void Poll() const;

 private:
  EFI_MANAGED_NETWORK_PROTOCOL* mnp_ = nullptr;
};

class Udp4 {
 public:
  Udp4() = default;
  explicit Udp4(EFI_UDP4_PROTOCOL* udp) : udp_(udp) {}
  explicit operator bool() const { return udp_ != nullptr; }

  EFI_STATUS Configure(EFI_UDP4_CONFIG_DATA& config) const;
  // What the child was configured with, the port that the driver chose among it.
  Result<EFI_UDP4_CONFIG_DATA> ConfigData() const;
  EFI_STATUS AddRoute(Ipv4GatewayRoute route) const;
  EFI_STATUS Transmit(EFI_UDP4_COMPLETION_TOKEN& token) const;
  EFI_STATUS Receive(EFI_UDP4_COMPLETION_TOKEN& token) const;
  EFI_STATUS Cancel(EFI_UDP4_COMPLETION_TOKEN& token) const;
  // As ManagedNetwork::Poll.
  void Poll() const;

 private:
  EFI_UDP4_PROTOCOL* udp_ = nullptr;
};

class Tcp4 {
 public:
  Tcp4() = default;
  explicit Tcp4(EFI_TCP4_PROTOCOL* tcp) : tcp_(tcp) {}
  explicit operator bool() const { return tcp_ != nullptr; }

  EFI_STATUS Configure(EFI_TCP4_CONFIG_DATA& config) const;
  // Aborts the connection and takes the child back to its unconfigured state.
  EFI_STATUS Reset() const;
  EFI_STATUS AddRoute(Ipv4GatewayRoute route) const;
  EFI_STATUS Connect(EFI_TCP4_CONNECTION_TOKEN& token) const;
  EFI_STATUS Transmit(EFI_TCP4_IO_TOKEN& token) const;
  EFI_STATUS Receive(EFI_TCP4_IO_TOKEN& token) const;
  EFI_STATUS Close(EFI_TCP4_CLOSE_TOKEN& token) const;
  EFI_STATUS Cancel(EFI_TCP4_COMPLETION_TOKEN& token) const;
  EFI_STATUS CancelAll() const;
  // As ManagedNetwork::Poll.
  void Poll() const;

 private:
  EFI_TCP4_PROTOCOL* tcp_ = nullptr;
};

}  // namespace vorn::uefi
