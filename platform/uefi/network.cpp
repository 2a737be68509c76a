#include "platform/uefi/network.h"

namespace vorn::uefi {
namespace {

constexpr BOOLEAN kAddRoute = 0;  // Rather than delete it.

}  // namespace

Result<EFI_HANDLE> ServiceBinding::CreateChild() const {
  EFI_HANDLE child = nullptr;
  TRY(binding_->CreateChild(binding_, &child));
  return child;
}

EFI_STATUS ServiceBinding::DestroyChild(EFI_HANDLE child) const {
  return binding_->DestroyChild(binding_, child);
}

Result<EFI_DHCP4_MODE_DATA> Dhcp4::ModeData() const {
  EFI_DHCP4_MODE_DATA mode{};
  TRY(dhcp_->GetModeData(dhcp_, &mode));
  return mode;
}

EFI_STATUS Dhcp4::Configure(EFI_DHCP4_CONFIG_DATA& config) const {
  return dhcp_->Configure(dhcp_, &config);
}

EFI_STATUS Dhcp4::Start(EFI_EVENT completed) const { return dhcp_->Start(dhcp_, completed); }

EFI_STATUS Dhcp4::Stop() const { return dhcp_->Stop(dhcp_); }

Result<EFI_SIMPLE_NETWORK_MODE> ManagedNetwork::NetworkMode() const {
  EFI_SIMPLE_NETWORK_MODE mode{};
  TRY(mnp_->GetModeData(mnp_, nullptr, &mode));
  return mode;
}

EFI_STATUS ManagedNetwork::Configure(EFI_MANAGED_NETWORK_CONFIG_DATA& config) const {
  return mnp_->Configure(mnp_, &config);
}

EFI_STATUS ManagedNetwork::Reset() const { return mnp_->Configure(mnp_, nullptr); }

EFI_STATUS ManagedNetwork::Transmit(EFI_MANAGED_NETWORK_COMPLETION_TOKEN& token) const {
  return mnp_->Transmit(mnp_, &token);
}

EFI_STATUS ManagedNetwork::Receive(EFI_MANAGED_NETWORK_COMPLETION_TOKEN& token) const {
  return mnp_->Receive(mnp_, &token);
}

EFI_STATUS ManagedNetwork::Cancel(EFI_MANAGED_NETWORK_COMPLETION_TOKEN& token) const {
  return mnp_->Cancel(mnp_, &token);
}

void ManagedNetwork::Poll() const {
  IgnoreError(mnp_->Poll(mnp_));  // Only whether there was work: see the header.
}

EFI_STATUS Udp4::Configure(EFI_UDP4_CONFIG_DATA& config) const {
  return udp_->Configure(udp_, &config);
}

Result<EFI_UDP4_CONFIG_DATA> Udp4::ConfigData() const {
  EFI_UDP4_CONFIG_DATA config{};
  TRY(udp_->GetModeData(udp_, &config, nullptr, nullptr, nullptr));
  return config;
}

EFI_STATUS Udp4::AddRoute(Ipv4GatewayRoute route) const {
  return udp_->Routes(udp_, kAddRoute, &route.subnet, &route.mask, &route.gateway);
}

EFI_STATUS Udp4::Transmit(EFI_UDP4_COMPLETION_TOKEN& token) const {
  return udp_->Transmit(udp_, &token);
}

EFI_STATUS Udp4::Receive(EFI_UDP4_COMPLETION_TOKEN& token) const {
  return udp_->Receive(udp_, &token);
}

EFI_STATUS Udp4::Cancel(EFI_UDP4_COMPLETION_TOKEN& token) const {
  return udp_->Cancel(udp_, &token);
}

void Udp4::Poll() const {
  IgnoreError(udp_->Poll(udp_));  // Only whether there was work: see the header.
}

EFI_STATUS Tcp4::Configure(EFI_TCP4_CONFIG_DATA& config) const {
  return tcp_->Configure(tcp_, &config);
}

EFI_STATUS Tcp4::Reset() const { return tcp_->Configure(tcp_, nullptr); }

EFI_STATUS Tcp4::AddRoute(Ipv4GatewayRoute route) const {
  return tcp_->Routes(tcp_, kAddRoute, &route.subnet, &route.mask, &route.gateway);
}

EFI_STATUS Tcp4::Connect(EFI_TCP4_CONNECTION_TOKEN& token) const {
  return tcp_->Connect(tcp_, &token);
}

EFI_STATUS Tcp4::Transmit(EFI_TCP4_IO_TOKEN& token) const { return tcp_->Transmit(tcp_, &token); }

EFI_STATUS Tcp4::Receive(EFI_TCP4_IO_TOKEN& token) const { return tcp_->Receive(tcp_, &token); }

EFI_STATUS Tcp4::Close(EFI_TCP4_CLOSE_TOKEN& token) const { return tcp_->Close(tcp_, &token); }

EFI_STATUS Tcp4::Cancel(EFI_TCP4_COMPLETION_TOKEN& token) const {
  return tcp_->Cancel(tcp_, &token);
}

EFI_STATUS Tcp4::CancelAll() const { return tcp_->Cancel(tcp_, nullptr); }

void Tcp4::Poll() const {
  IgnoreError(tcp_->Poll(tcp_));  // Only whether there was work: see the header.
}

}  // namespace vorn::uefi
