#include "update/net/tcp_session.h"

#include <cstring>

#include "platform/uefi/services.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

constexpr uint8_t kTimeToLive = 128;
constexpr uint32_t kBufferSize = 0xFFFF;
constexpr EFI_TCP4_OPTION kOptions = {.ReceiveBufferSize = kBufferSize,
                                      .SendBufferSize = kBufferSize,
                                      .MaxSynBackLog = 5,
                                      .ConnectionTimeout = 15,
                                      .DataRetries = 12,
                                      .FinTimeout = 2,
                                      .TimeWaitTimeout = 1,
                                      .KeepAliveProbes = 6,
                                      .KeepAliveTime = 7200,
                                      .KeepAliveInterval = 30,
                                      .EnableNagle = 1,
                                      .EnableTimeStamp = 0,
                                      .EnableWindowScaling = 0,
                                      .EnableSelectiveAck = 0,
                                      .EnablePathMtuDiscovery = 0};

}  // namespace

Result<std::unique_ptr<Tcp4pack>> Tcp4pack::Open(EFI_HANDLE controller, EFI_HANDLE agent,
                                                 const TcpEndpoints& endpoints,
                                                 const Ipv4Config* config) {
  DebugPrint("HTTP Connect");
  std::unique_ptr<Tcp4pack> session(new Tcp4pack());
  TRY(session->OpenTcp4Protocol(controller, agent));
  DebugPrint("Initialize Instance Data");
  if (const EFI_STATUS status = session->InitializeTcpInstanceData(); IsError(status)) {
    DebugPrint("Initialize Instance Data Fail");
    return status;
  }
  DebugPrint("Configure Instance");
  if (const EFI_STATUS status = session->ConfigureTcp4Instance(endpoints); IsError(status)) {
    DebugPrint("Configure Instance Fail");
    return status;
  }
  if (config) {
    if (const EFI_STATUS status = session->HTTP_AddRouteTable(*config); IsError(status)) {
      DebugPrint("HTTP add route table fail");
      return status;
    }
  }
  return session;
}

EFI_STATUS Tcp4pack::OpenTcp4Protocol(EFI_HANDLE controller, EFI_HANDLE agent) {
  tcp_ = uefi::Tcp4(
      TRY(OpenChild<EFI_TCP4_PROTOCOL>(child_, controller, kTcp4ServiceBindingGuid, agent)));
  return EFI_SUCCESS;
}

// The events of the connection, transmit, receive and close tokens; each only raises its flag.
EFI_STATUS Tcp4pack::InitializeTcpInstanceData() {
  for (Completion* completion : {&connected_, &tx_flag_, &rx_flag_, &closed_}) {
    TRY(completion->Create());
  }
  return EFI_SUCCESS;
}

Tcp4pack::~Tcp4pack() {
  if (!tcp_) return;
  // Whatever is still queued refers to this object. The child goes with it, so a driver that
  // fails to let go has nothing left to be told.
  IgnoreError(tcp_.CancelAll());
  IgnoreError(tcp_.Reset());  // As above.
}

EFI_STATUS Tcp4pack::ConfigureTcp4Instance(const TcpEndpoints& endpoints) {
  options_ = kOptions;
  EFI_TCP4_CONFIG_DATA config{.TypeOfService = 0,
                              .TimeToLive = kTimeToLive,
                              .AccessPoint = {.UseDefaultAddress = 0,
                                              .StationAddress = ToEfi(endpoints.station),
                                              .SubnetMask = ToEfi(endpoints.mask),
                                              .StationPort = 0,
                                              .RemoteAddress = ToEfi(endpoints.remote),
                                              .RemotePort = endpoints.remote_port,
                                              .ActiveFlag = 1},
                              .ControlOption = &options_};
  DebugPrint("RemoteAddr = %d.%d.%d.%d ", endpoints.remote[0], endpoints.remote[1],
             endpoints.remote[2], endpoints.remote[3]);
  DebugPrint("RemotePort = %d", endpoints.remote_port);
  if (const EFI_STATUS status = tcp_.Configure(config); IsError(status)) {
    DebugPrint("TCP Configure Fail");
    return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Tcp4pack::HTTP_AddRouteTable(const Ipv4Config& config) {
  DebugPrint("HTTP Route");
  const EFI_STATUS status = AddGatewayRoutes(tcp_, config);
  if (IsError(status)) DebugPrint("TCP Add Route Fail, Status = %r", status);
  return status;
}

EFI_STATUS Tcp4pack::Wait(Completion& completion, EFI_TCP4_COMPLETION_TOKEN& token,
                          Duration limit) {
  const EFI_STATUS waited = WaitUntil(completion.done, [this] { tcp_.Poll(); }, limit);
  completion.done = false;
  if (IsError(waited)) {
    // The wait has already failed, which is what the caller hears.
    IgnoreError(tcp_.Cancel(token));
    return waited;
  }
  return token.Status;
}

EFI_STATUS Tcp4pack::Connect() {
  DebugPrint("TCP Connect");
  EFI_TCP4_CONNECTION_TOKEN token{{connected_.handle(), EFI_NOT_READY}};
  connected_.done = false;
  if (const EFI_STATUS status = tcp_.Connect(token); IsError(status)) {
    DebugPrint("Connect to Server Fail");
    return status;
  }
  if (const EFI_STATUS status = Wait(connected_, token.CompletionToken, kConnectLimit);
      IsError(status)) {
    DebugPrint("Connect to Flag Fail=%r", status);
    return status;
  }
  DebugPrint("HTTP Start");
  return EFI_SUCCESS;
}

// Waits for the transmission to complete, since the request lives only as long as the call.
EFI_STATUS Tcp4pack::HttpTransmit(ByteSpan data) {
  DebugPrint("Tcp4pack->TxData.DataLength = %d", data.size());
  EFI_TCP4_TRANSMIT_DATA transmit{
      .Push = 1,
      .Urgent = 0,
      .DataLength = static_cast<uint32_t>(data.size()),
      .FragmentCount = 1,
      .FragmentTable = {{static_cast<uint32_t>(data.size()), const_cast<uint8_t*>(data.data())}}};
  EFI_TCP4_IO_TOKEN token{{tx_flag_.handle(), EFI_NOT_READY}, {}};
  token.Packet.TxData = &transmit;
  tx_flag_.done = false;  // Whatever an earlier request left.
  const EFI_STATUS status = tcp_.Transmit(token);
  DebugPrint("HttpTransmit Status = %r", status);
  if (IsError(status)) return status;
  return Wait(tx_flag_, token.CompletionToken, kTransmitLimit);
}

Result<ByteSpan> Tcp4pack::Receive() {
  receive_data_ = {.UrgentFlag = 0,
                   .DataLength = kReceivePieceSize,
                   .FragmentCount = 1,
                   .FragmentTable = {{kReceivePieceSize, piece_.data()}}};
  receive_token_ = {{rx_flag_.handle(), EFI_NOT_READY}, {}};
  receive_token_.Packet.RxData = &receive_data_;
  rx_flag_.done = false;
  if (const EFI_STATUS status = tcp_.Receive(receive_token_); IsError(status)) {
    DebugPrint("HTTP Receive Fail: %r", status);
    return status;
  }
  TRY(Wait(rx_flag_, receive_token_.CompletionToken, kIdleLimit));
  const uint32_t length =
      std::min<uint32_t>(receive_data_.FragmentTable[0].FragmentLength, kReceivePieceSize);
  return ByteSpan(piece_).first(length);
}

EFI_STATUS Tcp4pack::Close() {
  DebugPrint("Dravo: HTTP Disconnect");
  EFI_TCP4_CLOSE_TOKEN token{{closed_.handle(), EFI_NOT_READY}, 0};
  closed_.done = false;
  if (const EFI_STATUS status = tcp_.Close(token); IsError(status)) {
    DebugPrint("Dravo: close Cmd Tcp4 fail1");
    return status;
  }
  return Wait(closed_, token.CompletionToken, kCloseLimit);
}

}  // namespace vorn::net
