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
  TRY(protocol_->GetModeData(protocol_, nullptr, &mode));
  return mode;
}

EFI_STATUS ManagedNetwork::Configure(EFI_MANAGED_NETWORK_CONFIG_DATA& config) const {
  return protocol_->Configure(protocol_, &config);
}

EFI_STATUS ManagedNetwork::Reset() const { return protocol_->Configure(protocol_, nullptr); }

EFI_STATUS Udp4::Configure(EFI_UDP4_CONFIG_DATA& config) const {
  return protocol_->Configure(protocol_, &config);
}

Result<EFI_UDP4_CONFIG_DATA> Udp4::ConfigData() const {
  EFI_UDP4_CONFIG_DATA config{};
  TRY(protocol_->GetModeData(protocol_, &config, nullptr, nullptr, nullptr));
  return config;
}

EFI_STATUS Udp4::AddRoute(Ipv4GatewayRoute route) const {
  return protocol_->Routes(protocol_, kAddRoute, &route.subnet, &route.mask, &route.gateway);
}

EFI_STATUS Tcp4::Configure(EFI_TCP4_CONFIG_DATA& config) const {
  return protocol_->Configure(protocol_, &config);
}

EFI_STATUS Tcp4::Reset() const { return protocol_->Configure(protocol_, nullptr); }

EFI_STATUS Tcp4::AddRoute(Ipv4GatewayRoute route) const {
  return protocol_->Routes(protocol_, kAddRoute, &route.subnet, &route.mask, &route.gateway);
}

EFI_STATUS Tcp4::Connect(EFI_TCP4_CONNECTION_TOKEN& token) const {
  return protocol_->Connect(protocol_, &token);
}

EFI_STATUS Tcp4::Close(EFI_TCP4_CLOSE_TOKEN& token) const {
  return protocol_->Close(protocol_, &token);
}

EFI_STATUS Tcp4::CancelAll() const { return protocol_->Cancel(protocol_, nullptr); }

}  // namespace vorn::uefi
