#include "update/net/cable_link.h"

#include <cstring>

#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

enum DhcpOption : uint8_t {
  kSubnetMask = 1,
  kRouter = 3,
  kDomainNameServer = 6,
  kParameterRequestList = 55,
};

// The one option we send: which fields the lease should carry.
struct [[gnu::packed]] ParameterRequest {
  uint8_t code = kParameterRequestList;
  uint8_t length = sizeof(wanted);
  uint8_t wanted[3] = {kSubnetMask, kRouter, kDomainNameServer};
};

Ipv4Config LeaseOf(const EFI_DHCP4_MODE_DATA& mode) {
  Ipv4Config config{FromEfi(mode.ClientAddress),
                    FromEfi(mode.SubnetMask),
                    {{kAnyAddress, kAnyAddress, FromEfi(mode.RouterAddress)}}};
  DebugPrint("Cable_Init start success:");
  for (const Ipv4Address& address : {config.station, config.mask, config.routes[0].gateway}) {
    DebugPrint("    %d.%d.%d.%d", address[0], address[1], address[2], address[3]);
  }
  return config;
}

}  // namespace

Result<Ipv4Config> Cable_Init(EFI_HANDLE controller, EFI_HANDLE agent) {
  if (!controller || !agent) {
    DebugPrint("Cable_Init invalid parameters!");
    return EFI_INVALID_PARAMETER;
  }
  auto child =
      ServiceChild::Make(controller, kDhcp4ServiceBindingGuid, EFI_DHCP4_PROTOCOL::kGuid, agent);
  if (!child) {
    DebugPrint("Cable_Init create service child fail -%r!", child.status());
    return child.status();
  }
  const uefi::Dhcp4 dhcp(child->As<EFI_DHCP4_PROTOCOL>());
  EFI_DHCP4_MODE_DATA mode = TRY(dhcp.ModeData());
  if (mode.State == Dhcp4Bound) {
    DebugPrint("Cable_Init DHCP already complete!");
    return LeaseOf(mode);
  }

  ParameterRequest request;
  auto* option = reinterpret_cast<EFI_DHCP4_PACKET_OPTION*>(&request);
  EFI_DHCP4_CONFIG_DATA config = mode.ConfigData;
  config.OptionCount = 1;
  config.OptionList = &option;
  if (const EFI_STATUS status = dhcp.Configure(config); IsError(status)) {
    DebugPrint("Cable_Init DHCP configurature fail -%r!", status);
    return status;
  }
  Completion started;
  if (const EFI_STATUS status = started.Create(); IsError(status)) {
    DebugPrint("Cable_Init create event fail -%r!", status);
    return status;
  }
  if (const EFI_STATUS status = dhcp.Start(started.handle()); IsError(status)) {
    DebugPrint("Cable_Init start fail -%r!", status);
    return status;
  }
  const EFI_STATUS waited = WaitUntil(started.done, [] {}, kDhcpLimit);
  if (IsError(waited)) {
    DebugPrint("Cable_Init timeout fail -%r!", waited);
    // The timeout is the failure that counts; the child goes with this function anyway.
    IgnoreError(dhcp.Stop());
    return waited;
  }
  mode = TRY(dhcp.ModeData());
  if (mode.State != Dhcp4Bound) {
    DebugPrint("Cable_Init DHCP ended without a lease");
    return EFI_NO_RESPONSE;
  }
  return LeaseOf(mode);
}

}  // namespace vorn::net
