#include "update/net/pppoe_link.h"

#include <cstring>

#include "platform/base/bytes.h"
#include "platform/base/global.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "update/net/debug_log.h"
#include "update/net/dns_message.h"

namespace vorn::net {
namespace {

constexpr Duration kTickPeriod{500};
constexpr uint8_t kVersionType = 0x11;
// Every EtherType: in the session the PADT of the concentrator must still reach us.
constexpr uint16_t kAnyEtherType = 0;
// Two draws within one tick of the clock still differ: each turn adds this odd constant's
// multiple, which spreads successive turns over all 32 bits.
constexpr uint32_t kTurnSpread = 0x9E3779B9;

// Installed by the first session that comes up and reused by later ones.
struct PublishedPppoeData {
  VornPppoeData data{};
  uefi::Installation installation;
};

}  // namespace

struct PppoeLink::Transmission {
  Bytes frame;
  EFI_MANAGED_NETWORK_TRANSMIT_DATA data{};
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN token{};
  Completion done;
};

Result<std::unique_ptr<PppoeLink>> PppoeLink::Init(EFI_HANDLE controller, EFI_HANDLE agent,
                                                   std::string service_name,
                                                   PppCredentials credentials) {
  DebugPrint("PPPOE Start");
  if (!controller) return EFI_ABORTED;
  std::unique_ptr<PppoeLink> link(new PppoeLink());
  TRY(link->PPPOE_EnvironmentInit(controller, agent, std::move(service_name),
                                  std::move(credentials)));
  PppoeLink* self = link.get();
  DebugPrint("Init Event Start");
  link->timer_ = TRY(uefi::Event::Every(kTickPeriod, [self] { self->PPPOE_TimerCallback(); }));
  link->receive_event_ = TRY(uefi::Event::Create([self] { self->PPPOE_ReceiveNotify(); }));
  DebugPrint("PPPOE Environment Success");
  return link;
}

// The managed network child in discovery mode, and the client with this card's address.
EFI_STATUS PppoeLink::PPPOE_EnvironmentInit(EFI_HANDLE controller, EFI_HANDLE agent,
                                            std::string service_name, PppCredentials credentials) {
  DebugPrint("PPPOE Environment Init");
  agent_ = agent;
  mnp_ = uefi::ManagedNetwork(TRY(OpenChild<EFI_MANAGED_NETWORK_PROTOCOL>(
      child_, controller, kManagedNetworkServiceBindingGuid, agent)));
  DebugPrint("Include Mnp Configuration Table");
  if (const EFI_STATUS status = PPPOE_ConfigureMnp(ToUnderlying(EtherType::kPppoeDiscovery));
      IsError(status)) {
    DebugPrint("Include Mnp Configuration Table Fail = %r", status);
    return status;
  }
  const auto network_mode = mnp_.NetworkMode();
  if (!network_mode) {
    DebugPrint("Get Underlayer Mode(SnpMode) Fail = %r", network_mode.status());
    return network_mode.status();
  }
  const EFI_SIMPLE_NETWORK_MODE& mode = *network_mode;
  media_header_size_ = mode.MediaHeaderSize;
  DebugPrint("Init PPPOE Configuratrion Table");
  DebugPrint("ConfigPtr->Login_Name = %a", credentials.name);
  DebugPrint("Init PPPOE Address");
  MacAddress own{};
  std::memcpy(own.data(), mode.CurrentAddress.Addr, own.size());
  client_ =
      std::make_unique<PppoeClient>(own, std::move(service_name), std::move(credentials), [this] {
        const auto time = uefi::GetTime();
        return (time ? GetClockRandom(*time) : 0) ^ (++random_turn_ * kTurnSpread);
      });
  DebugPrint("End init environment");
  return EFI_SUCCESS;
}

PppoeLink::~PppoeLink() {
  timer_.Close();
  // The child goes with us: a driver that fails to let go has nothing left to be told.
  if (mnp_ && receiving_) IgnoreError(mnp_.Cancel(receive_token_));
  if (mnp_) IgnoreError(mnp_.Reset());  // As above.
}

EFI_STATUS PppoeLink::PPPOE_ConfigureMnp(uint16_t ether_type) {
  EFI_MANAGED_NETWORK_CONFIG_DATA config{.ReceivedQueueTimeoutValue = 0,
                                         .TransmitQueueTimeoutValue = 0,
                                         .ProtocolTypeFilter = ether_type,
                                         .EnableUnicastReceive = 1,
                                         .EnableMulticastReceive = 0,
                                         .EnableBroadcastReceive = 1,
                                         .EnablePromiscuousReceive = 0,
                                         .FlushQueuesOnReset = 1,
                                         .EnableReceiveTimestamps = 0,
                                         .DisableBackgroundPolling = 0};
  return mnp_.Configure(config);
}

EFI_STATUS PppoeLink::ArmReceive() {
  receive_token_ = {.Event = receive_event_.handle(), .Status = EFI_NOT_READY, .Packet = {}};
  const EFI_STATUS status = mnp_.Receive(receive_token_);
  receiving_ = !IsError(status);
  return status;
}

void PppoeLink::PPPOE_ReceiveNotify() {
  receiving_ = false;
  const EFI_MANAGED_NETWORK_RECEIVE_DATA* data = receive_token_.Packet.RxData;
  if (receive_token_.Status == EFI_ABORTED) return;  // Cancelled: it stays unarmed.
  if (IsError(receive_token_.Status) || !data) {
    // One bad frame must not leave the link deaf for the rest of the session.
    DebugPrint("Mnp error, Status=%r.", receive_token_.Status);
    IgnoreError(ArmReceive());  // A receive that cannot be armed leaves `receiving_` clear.
    return;
  }
  DebugPrint("~~PPPOE Frame Received~~");
  Bytes frame;
  const auto* header = static_cast<const uint8_t*>(data->MediaHeader);
  const auto* payload = static_cast<const uint8_t*>(data->PacketData);
  if (header) frame.assign(header, header + data->HeaderLength);
  if (payload) frame.insert(frame.end(), payload, payload + data->DataLength);
  // Signalling an event the driver gave us cannot fail.
  if (data->RecycleEvent) VORN_ASSERT(!IsError(uefi::SignalEvent(data->RecycleEvent)));
  client_->Receive_PPPOE_Frame(frame);
  Settle();
  Flush();
  IgnoreError(ArmReceive());  // As above: the next turn that needs it arms it again.
}

void PppoeLink::PPPOE_TimerCallback() {
  client_->Tick();
  Settle();
  Flush();
}

void PppoeLink::Settle() {
  const PppoeFailure failure = client_->failure();
  discovery_settled_ =
      failure != PppoeFailure::kNone || client_->state() == DiscoveryState::kSession;
  session_settled_ = failure != PppoeFailure::kNone || client_->session_opened() ||
                     client_->state() != DiscoveryState::kSession;
  // A link that is down carries no IPv4, whether the concentrator ended the session or only
  // negotiates LCP or IPCP again: the network driver must stop wrapping frames into it at once,
  // and may start again once the link is back.
  PublishedPppoeData& published = Global<PublishedPppoeData>();
  if (published_by_us_) published.data.enable = client_->session_opened() ? 1 : 0;
  if (client_->state() == DiscoveryState::kSession && !session_filter_) {
    session_filter_ = true;
    if (const EFI_STATUS status = PPPOE_ConfigureMnp(kAnyEtherType); IsError(status)) {
      DebugPrint("Mnp Configuration Data Fail = %r", status);
    }
  }
}

void PppoeLink::Flush() {
  std::erase_if(transmissions_, [](const auto& sent) { return sent->done.done; });
  while (auto frame = client_->NextOutgoing()) PPPOE_Send_Frame(*std::move(frame));
}

// The transmission stays queued until the card has sent the frame; the next flush lets it go.
void PppoeLink::PPPOE_Send_Frame(Bytes frame) {
  auto sent = std::make_unique<Transmission>();
  if (IsError(sent->done.Create())) return;
  sent->frame = std::move(frame);
  const uint32_t header =
      std::min<uint32_t>(media_header_size_, static_cast<uint32_t>(sent->frame.size()));
  sent->data = {.DestinationAddress = nullptr,
                .SourceAddress = nullptr,
                .ProtocolType = 0,
                .DataLength = static_cast<uint32_t>(sent->frame.size()) - header,
                .HeaderLength = static_cast<uint16_t>(header),
                .FragmentCount = 1,
                .FragmentTable = {{static_cast<uint32_t>(sent->frame.size()), sent->frame.data()}}};
  sent->token = {.Event = sent->done.handle(), .Status = EFI_NOT_READY, .Packet = {}};
  sent->token.Packet.TxData = &sent->data;
  if (const EFI_STATUS status = mnp_.Transmit(sent->token); IsError(status)) {
    DebugPrint("Mnp Transmit Fail");
    return;
  }
  transmissions_.push_back(std::move(sent));
}

void PppoeLink::Poll() { mnp_.Poll(); }

EFI_STATUS PppoeLink::Discovery() {
  DebugPrint("PPPOE Pre Receive");
  {
    // The receive notify and the tick touch the same client.
    const uefi::RaisedTpl raised(TPL_CALLBACK);
    if (!receiving_) TRY(ArmReceive());
    client_->StartDiscovery();
    Settle();
    Flush();
  }
  TRY(WaitUntil(discovery_settled_, [this] { Poll(); }, kDiscoveryLimit));
  if (client_->state() != DiscoveryState::kSession) {
    DebugPrint("Discovery fail");
    return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

Result<PppoeAddresses> PppoeLink::Session() {
  DebugPrint("PPPOE Session Phase start");
  if (client_->state() != DiscoveryState::kSession) return EFI_NOT_READY;
  {
    const uefi::RaisedTpl raised(TPL_CALLBACK);
    client_->StartSession();
    Settle();
    Flush();
  }
  TRY(WaitUntil(session_settled_, [this] { Poll(); }, kSessionLimit));
  switch (client_->failure()) {
    case PppoeFailure::kNone: break;
    case PppoeFailure::kPap: DebugPrint("PAP_FAIL"); return EFI_INVALID_PARAMETER;
    case PppoeFailure::kChap: DebugPrint("CHAP_FAIL"); return EFI_INVALID_PARAMETER;
    case PppoeFailure::kIpcp: DebugPrint("IPCP_FAIL"); return EFI_UNSUPPORTED;
    case PppoeFailure::kLcp: DebugPrint("LCP_FAIL"); return EFI_UNSUPPORTED;
    default: return EFI_UNSUPPORTED;  // The concentrator ended the session.
  }
  if (!client_->session_opened()) return EFI_UNSUPPORTED;
  DebugPrint("!!PPP Connect IpConfig!!");
  if (const EFI_STATUS status = Init_MnpConfig(); IsError(status)) {
    DebugPrint("Init_MnpConfig = %r", status);
    return status;
  }
  return PppoeAddresses{client_->link()->address(), client_->link()->primary_dns()};
}

EFI_STATUS PppoeLink::Init_MnpConfig() {
  PublishedPppoeData& published = Global<PublishedPppoeData>();
  published_by_us_ = true;
  const uint16_t session = client_->session_id();
  published.data = {.enable = 1,
                    .ClientAddress = client_->own_address(),
                    .ServerAddress = client_->server_address(),
                    .padding = 0,
                    .ether_type = ToUnderlying(EtherType::kPppoeSession),
                    .version_type = kVersionType,
                    .code = 0,
                    .session_id = SwapBytes(session),
                    .ppp_protocol = ToUnderlying(PppProtocol::kIpv4)};
  if (!published.installation) {
    auto installation = uefi::Install(published.data, agent_);
    if (!installation) {
      DebugPrint("VornPppoeData InstallProtocolInterface Status=%r", installation.status());
      return installation.status();
    }
    published.installation = *std::move(installation);
  }
  return EFI_SUCCESS;
}

EFI_STATUS PppoeLink::Stop() {
  DebugPrint("PPPOE_Stop start");
  const uefi::RaisedTpl raised(TPL_CALLBACK);
  Global<PublishedPppoeData>().data.enable = 0;
  if (const EFI_STATUS status = PPPOE_ConfigureMnp(ToUnderlying(EtherType::kPppoeDiscovery));
      IsError(status)) {
    DebugPrint("Change Discovery Mode = %r", status);
    return status;
  }
  session_filter_ = false;
  client_->PPPOETerminate();
  Flush();
  // Stopping goes on whatever the driver answers: discovery is already set up again.
  if (receiving_) IgnoreError(mnp_.Cancel(receive_token_));
  timer_.Close();
  return EFI_SUCCESS;
}

}  // namespace vorn::net
