#include "update/net/udp_session.h"

#include <cstring>

#include "platform/uefi/event.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

constexpr uint8_t kTimeToLive = 64;

}  // namespace

Result<std::unique_ptr<Udp4pack>> Udp4pack::Open(EFI_HANDLE controller, EFI_HANDLE agent,
                                                 const UdpEndpoints& endpoints,
                                                 const Ipv4Config* config) {
  DebugPrint("Open UDP4 Protocol");
  std::unique_ptr<Udp4pack> session(new Udp4pack());
  TRY(session->OpenUdp4Protocol(controller, agent));
  DebugPrint("Initialize UDP4 Instance Data");
  if (const EFI_STATUS status = session->InitializeInstanceData(); IsError(status)) {
    DebugPrint("Initialize UDP4 Instance Data Fail");
    return status;
  }
  DebugPrint("Configure UDP4 Instance");
  if (const EFI_STATUS status = session->ConfigureUdp4Instance(endpoints); IsError(status)) {
    DebugPrint("Configure UDP4 Instance Fail");
    return status;
  }
  if (config) {
    if (const EFI_STATUS status = session->DNS_AddRouteTable(*config); IsError(status)) {
      DebugPrint("DNS add route table fail");
      return status;
    }
  }
  return session;
}

EFI_STATUS Udp4pack::OpenUdp4Protocol(EFI_HANDLE controller, EFI_HANDLE agent) {
  udp_ = uefi::Udp4(TRY(OpenChild<EFI_UDP4_PROTOCOL>(udp_instance_handle_, controller,
                                                     kUdp4ServiceBindingGuid, agent)));
  return EFI_SUCCESS;
}

// The events of the transmit and receive tokens; each only raises its flag.
EFI_STATUS Udp4pack::InitializeInstanceData() {
  TRY(tx_flag_.Create());
  return rx_flag_.Create();
}

Udp4pack::~Udp4pack() {
  // The child goes with us; the driver only needs the token back before it does.
  if (udp_ && receive_armed_) IgnoreError(udp_.Cancel(receive_token_));
}

EFI_STATUS Udp4pack::ConfigureUdp4Instance(const UdpEndpoints& endpoints) {
  EFI_UDP4_CONFIG_DATA udp4_cfg_data{.AcceptBroadcast = 1,
                                     .AcceptPromiscuous = 0,
                                     .AcceptAnyPort = 0,
                                     .AllowDuplicatePort = 1,
                                     .TypeOfService = 0,
                                     .TimeToLive = kTimeToLive,
                                     .DoNotFragment = 0,
                                     .ReceiveTimeout = 0,
                                     .TransmitTimeout = 0,
                                     .UseDefaultAddress = 0,
                                     .StationAddress = ToEfi(endpoints.station),
                                     .SubnetMask = ToEfi(endpoints.mask),
                                     .StationPort = 0,
                                     .RemoteAddress = ToEfi(endpoints.remote),
                                     .RemotePort = endpoints.remote_port};
  DebugPrint("SubnetMask = %d.%d.%d.%d ", endpoints.mask[0], endpoints.mask[1], endpoints.mask[2],
             endpoints.mask[3]);
  if (const EFI_STATUS status = udp_.Configure(udp4_cfg_data); IsError(status)) {
    DebugPrint("UDP Configure Fail");
    return status;
  }
  if (const auto chosen = udp_.ConfigData()) station_port_ = chosen->StationPort;
  udp4_session_data_ = {.SourceAddress = udp4_cfg_data.StationAddress,
                        .SourcePort = station_port_,
                        .DestinationAddress = udp4_cfg_data.RemoteAddress,
                        .DestinationPort = endpoints.remote_port};
  DebugPrint("StationPort=%d", station_port_);
  return EFI_SUCCESS;
}

EFI_STATUS Udp4pack::DNS_AddRouteTable(const Ipv4Config& config) {
  DebugPrint("DNS Route");
  const EFI_STATUS status = AddGatewayRoutes(udp_, config);
  if (IsError(status)) DebugPrint("Udp Add Route Fail, Status = %r", status);
  return status;
}

void Udp4pack::Poll() { udp_.Poll(); }

EFI_STATUS Udp4pack::UDPTransmit(ByteSpan datagram) {
  LogBytes("DNS TransferData", datagram);
  EFI_UDP4_TRANSMIT_DATA data{.UdpSessionData = &udp4_session_data_,
                              .GatewayAddress = nullptr,
                              .DataLength = static_cast<uint32_t>(datagram.size()),
                              .FragmentCount = 1,
                              .FragmentTable = {{static_cast<uint32_t>(datagram.size()),
                                                 const_cast<uint8_t*>(datagram.data())}}};
  EFI_UDP4_COMPLETION_TOKEN transmit_token{
      .Event = tx_flag_.handle(), .Status = EFI_NOT_READY, .Packet = {}};
  transmit_token.Packet.TxData = &data;
  tx_flag_.done = false;
  TRY(udp_.Transmit(transmit_token));
  if (const EFI_STATUS waited = WaitUntil(
          tx_flag_.done, [this] { Poll(); }, kUdpLimit);
      IsError(waited)) {
    // The token is ours and lives on the stack, so the driver must let go of it.
    // The wait has already failed, which is what the caller hears.
    IgnoreError(udp_.Cancel(transmit_token));
    return waited;
  }
  return transmit_token.Status;
}

Result<Bytes> Udp4pack::UDPReceive() {
  DebugPrint("UDPReceive()");
  if (!receive_armed_) {
    receive_token_ = {.Event = rx_flag_.handle(), .Status = EFI_NOT_READY, .Packet = {}};
    rx_flag_.done = false;
    if (const EFI_STATUS status = udp_.Receive(receive_token_); IsError(status)) {
      DebugPrint("DNSReceive failed: %r", status);
      return status;
    }
    receive_armed_ = true;
  }
  TRY(WaitUntil(rx_flag_.done, [this] { Poll(); }, kUdpLimit));
  receive_armed_ = false;
  if (IsError(receive_token_.Status)) return receive_token_.Status;
  const EFI_UDP4_RECEIVE_DATA* data = receive_token_.Packet.RxData;
  if (!data) return EFI_PROTOCOL_ERROR;
  Bytes datagram;
  for (uint32_t i = 0; i < data->FragmentCount; ++i) {
    const auto* fragment = static_cast<const uint8_t*>(data->FragmentTable[i].FragmentBuffer);
    datagram.insert(datagram.end(), fragment, fragment + data->FragmentTable[i].FragmentLength);
  }
  // Signalling an event the driver gave us cannot fail.
  if (data->RecycleSignal) VORN_ASSERT(!IsError(uefi::SignalEvent(data->RecycleSignal)));
  LogBytes("RxData", datagram);
  return datagram;
}

}  // namespace vorn::net
