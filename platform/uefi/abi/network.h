// The firmware's IPv4 network stack: service bindings, the managed network (raw frames), UDP4,
// TCP4 and DHCP4, and the IP4 configuration protocols that mark a configurable interface.
#pragma once

#include "platform/uefi/abi/types.h"

struct EFI_IPv4_ADDRESS {
  uint8_t Addr[4];
};

struct EFI_MAC_ADDRESS {
  uint8_t Addr[32];
};

// Makes and unmakes the children through which a driver uses a network protocol.
struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS (*CreateChild)(EFI_SERVICE_BINDING_PROTOCOL* This, EFI_HANDLE* ChildHandle);
  EFI_STATUS (*DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL* This, EFI_HANDLE ChildHandle);
};

inline constexpr EFI_GUID kManagedNetworkServiceBindingGuid =
    "F36FF770-A7E1-42CF-9ED2-56F0F271F44C"_guid;
inline constexpr EFI_GUID kIp4ServiceBindingGuid = "C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"_guid;
inline constexpr EFI_GUID kUdp4ServiceBindingGuid = "83F01464-99BD-45E5-B383-AF6305D8E9E6"_guid;
inline constexpr EFI_GUID kTcp4ServiceBindingGuid = "00720665-67EB-4A99-BAF7-D3C33A1C7CC9"_guid;
inline constexpr EFI_GUID kDhcp4ServiceBindingGuid = "9D9A39D8-BD42-4A73-A4D5-8EE94BE11380"_guid;
inline constexpr EFI_GUID kIp4Config2ProtocolGuid = "5B446ED1-E30B-4FAA-871A-3654ECA36080"_guid;
inline constexpr EFI_GUID kIp4ConfigProtocolGuid = "3B95AA31-3793-434B-8667-C8070892E05E"_guid;

inline constexpr size_t kMaxMulticastFilters = 16;

struct EFI_SIMPLE_NETWORK_MODE {
  uint32_t State;
  uint32_t HwAddressSize;
  uint32_t MediaHeaderSize;
  uint32_t MaxPacketSize;
  uint32_t NvRamSize;
  uint32_t NvRamAccessSize;
  uint32_t ReceiveFilterMask;
  uint32_t ReceiveFilterSetting;
  uint32_t MaxMCastFilterCount;
  uint32_t MCastFilterCount;
  EFI_MAC_ADDRESS MCastFilter[kMaxMulticastFilters];
  EFI_MAC_ADDRESS CurrentAddress;
  EFI_MAC_ADDRESS BroadcastAddress;
  EFI_MAC_ADDRESS PermanentAddress;
  uint8_t IfType;
  BOOLEAN MacAddressChangeable;
  BOOLEAN MultipleTxSupported;
  BOOLEAN MediaPresentSupported;
  BOOLEAN MediaPresent;
};

// The card itself, under the managed network. Only what a driver that stands between the two
// calls is spelled out; the other entries keep their places.
struct EFI_SIMPLE_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A19832B9-AC25-11D3-9A2D-0090273FC14D"_guid;
  using Self = EFI_SIMPLE_NETWORK_PROTOCOL;

  uint64_t Revision;
  void* Start;
  void* Stop;
  void* Initialize;
  void* Reset;
  void* Shutdown;
  void* ReceiveFilters;
  void* StationAddress;
  void* Statistics;
  void* MCastIpToMac;
  void* NvData;
  EFI_STATUS (*GetStatus)(Self* This, uint32_t* InterruptStatus, void** TxBuf);
  // `Protocol` is in host order; with a non-zero `HeaderSize` the card writes the header.
  EFI_STATUS (*Transmit)(Self* This, size_t HeaderSize, size_t BufferSize, void* Buffer,
                         EFI_MAC_ADDRESS* SrcAddr, EFI_MAC_ADDRESS* DestAddr, uint16_t* Protocol);
  EFI_STATUS (*Receive)(Self* This, size_t* HeaderSize, size_t* BufferSize, void* Buffer,
                        EFI_MAC_ADDRESS* SrcAddr, EFI_MAC_ADDRESS* DestAddr, uint16_t* Protocol);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};

struct EFI_IP4_MODE_DATA;  // Never read here.

// Raw frames of one EtherType.
struct EFI_MANAGED_NETWORK_CONFIG_DATA {
  uint32_t ReceivedQueueTimeoutValue;
  uint32_t TransmitQueueTimeoutValue;
  uint16_t ProtocolTypeFilter;
  BOOLEAN EnableUnicastReceive;
  BOOLEAN EnableMulticastReceive;
  BOOLEAN EnableBroadcastReceive;
  BOOLEAN EnablePromiscuousReceive;
  BOOLEAN FlushQueuesOnReset;
  BOOLEAN EnableReceiveTimestamps;
  BOOLEAN DisableBackgroundPolling;
};

struct EFI_MANAGED_NETWORK_RECEIVE_DATA {
  EFI_TIME Timestamp;
  EFI_EVENT RecycleEvent;
  uint32_t PacketLength;
  uint32_t HeaderLength;
  uint32_t AddressLength;
  uint32_t DataLength;
  BOOLEAN BroadcastFlag;
  BOOLEAN MulticastFlag;
  BOOLEAN PromiscuousFlag;
  uint16_t ProtocolType;
  void* DestinationAddress;
  void* SourceAddress;
  void* MediaHeader;
  void* PacketData;
};

struct EFI_MANAGED_NETWORK_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

struct EFI_MANAGED_NETWORK_TRANSMIT_DATA {
  EFI_MAC_ADDRESS* DestinationAddress;
  EFI_MAC_ADDRESS* SourceAddress;
  uint16_t ProtocolType;
  uint32_t DataLength;
  uint16_t HeaderLength;
  uint16_t FragmentCount;
  EFI_MANAGED_NETWORK_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_MANAGED_NETWORK_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_MANAGED_NETWORK_RECEIVE_DATA* RxData;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_MANAGED_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = "7AB33A91-ACE5-4326-B572-E7EE33D39F16"_guid;

  EFI_STATUS (*GetModeData)(EFI_MANAGED_NETWORK_PROTOCOL* This,
                            EFI_MANAGED_NETWORK_CONFIG_DATA* MnpConfigData,
                            EFI_SIMPLE_NETWORK_MODE* SnpModeData);
  EFI_STATUS (*Configure)(EFI_MANAGED_NETWORK_PROTOCOL* This,
                          EFI_MANAGED_NETWORK_CONFIG_DATA* MnpConfigData);
  EFI_STATUS (*McastIpToMac)(EFI_MANAGED_NETWORK_PROTOCOL* This, BOOLEAN Ipv6Flag, void* IpAddress,
                             EFI_MAC_ADDRESS* MacAddress);
  EFI_STATUS (*Groups)(EFI_MANAGED_NETWORK_PROTOCOL* This, BOOLEAN JoinFlag,
                       EFI_MAC_ADDRESS* MacAddress);
  EFI_STATUS (*Transmit)(EFI_MANAGED_NETWORK_PROTOCOL* This,
                         EFI_MANAGED_NETWORK_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Receive)(EFI_MANAGED_NETWORK_PROTOCOL* This,
                        EFI_MANAGED_NETWORK_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Cancel)(EFI_MANAGED_NETWORK_PROTOCOL* This,
                       EFI_MANAGED_NETWORK_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Poll)(EFI_MANAGED_NETWORK_PROTOCOL* This);
};

struct EFI_UDP4_CONFIG_DATA {
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN AcceptAnyPort;
  BOOLEAN AllowDuplicatePort;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  BOOLEAN DoNotFragment;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12);

struct EFI_UDP4_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_UDP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;
    EFI_UDP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_UDP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3AD9DF29-4501-478D-B1F8-7F7FE70E50F3"_guid;

  EFI_STATUS (*GetModeData)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_CONFIG_DATA* Udp4ConfigData,
                            EFI_IP4_MODE_DATA* Ip4ModeData,
                            EFI_MANAGED_NETWORK_CONFIG_DATA* MnpConfigData,
                            EFI_SIMPLE_NETWORK_MODE* SnpModeData);
  EFI_STATUS (*Configure)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_CONFIG_DATA* UdpConfigData);
  EFI_STATUS (*Groups)(EFI_UDP4_PROTOCOL* This, BOOLEAN JoinFlag,
                       EFI_IPv4_ADDRESS* MulticastAddress);
  EFI_STATUS (*Routes)(EFI_UDP4_PROTOCOL* This, BOOLEAN DeleteRoute,
                       EFI_IPv4_ADDRESS* SubnetAddress, EFI_IPv4_ADDRESS* SubnetMask,
                       EFI_IPv4_ADDRESS* GatewayAddress);
  EFI_STATUS (*Transmit)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Receive)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Cancel)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Poll)(EFI_UDP4_PROTOCOL* This);
};

enum EFI_TCP4_CONNECTION_STATE : uint32_t {
  Tcp4StateClosed,
  Tcp4StateListen,
  Tcp4StateSynSent,
  Tcp4StateSynReceived,
  Tcp4StateEstablished,
  Tcp4StateFinWait1,
  Tcp4StateFinWait2,
  Tcp4StateClosing,
  Tcp4StateTimeWait,
  Tcp4StateCloseWait,
  Tcp4StateLastAck,
};

struct EFI_TCP4_ACCESS_POINT {
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
  BOOLEAN ActiveFlag;
};

struct EFI_TCP4_OPTION {
  uint32_t ReceiveBufferSize;
  uint32_t SendBufferSize;
  uint32_t MaxSynBackLog;
  uint32_t ConnectionTimeout;
  uint32_t DataRetries;
  uint32_t FinTimeout;
  uint32_t TimeWaitTimeout;
  uint32_t KeepAliveProbes;
  uint32_t KeepAliveTime;
  uint32_t KeepAliveInterval;
  BOOLEAN EnableNagle;
  BOOLEAN EnableTimeStamp;
  BOOLEAN EnableWindowScaling;
  BOOLEAN EnableSelectiveAck;
  BOOLEAN EnablePathMtuDiscovery;
};

struct EFI_TCP4_CONFIG_DATA {
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  EFI_TCP4_OPTION* ControlOption;
};
static_assert(sizeof(EFI_TCP4_CONFIG_DATA) == 32);

struct EFI_TCP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
};

struct EFI_TCP4_CONNECTION_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
};

struct EFI_TCP4_LISTEN_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  EFI_HANDLE NewChildHandle;
};

struct EFI_TCP4_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

struct EFI_TCP4_RECEIVE_DATA {
  BOOLEAN UrgentFlag;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_TCP4_TRANSMIT_DATA {
  BOOLEAN Push;
  BOOLEAN Urgent;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_TCP4_IO_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  union {
    EFI_TCP4_RECEIVE_DATA* RxData;
    EFI_TCP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_TCP4_CLOSE_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  BOOLEAN AbortOnClose;
};

struct EFI_TCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "65530BC7-A359-410F-B010-5AADC7EC2B62"_guid;

  EFI_STATUS (*GetModeData)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_CONNECTION_STATE* Tcp4State,
                            EFI_TCP4_CONFIG_DATA* Tcp4ConfigData, EFI_IP4_MODE_DATA* Ip4ModeData,
                            EFI_MANAGED_NETWORK_CONFIG_DATA* MnpConfigData,
                            EFI_SIMPLE_NETWORK_MODE* SnpModeData);
  EFI_STATUS (*Configure)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_CONFIG_DATA* TcpConfigData);
  EFI_STATUS (*Routes)(EFI_TCP4_PROTOCOL* This, BOOLEAN DeleteRoute,
                       EFI_IPv4_ADDRESS* SubnetAddress, EFI_IPv4_ADDRESS* SubnetMask,
                       EFI_IPv4_ADDRESS* GatewayAddress);
  EFI_STATUS (*Connect)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_CONNECTION_TOKEN* ConnectionToken);
  EFI_STATUS (*Accept)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_LISTEN_TOKEN* ListenToken);
  EFI_STATUS (*Transmit)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_IO_TOKEN* Token);
  EFI_STATUS (*Receive)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_IO_TOKEN* Token);
  EFI_STATUS (*Close)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_CLOSE_TOKEN* CloseToken);
  EFI_STATUS (*Cancel)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Poll)(EFI_TCP4_PROTOCOL* This);
};

enum EFI_DHCP4_STATE : uint32_t {
  Dhcp4Stopped,
  Dhcp4Init,
  Dhcp4Selecting,
  Dhcp4Requesting,
  Dhcp4Bound,
  Dhcp4Renewing,
  Dhcp4Rebinding,
  Dhcp4InitReboot,
  Dhcp4Rebooting,
};

struct EFI_DHCP4_PACKET;  // Never read here.
struct EFI_DHCP4_PROTOCOL;

struct EFI_DHCP4_PACKET_OPTION {
  uint8_t OpCode;
  uint8_t Length;
  uint8_t Data[1];
};

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_STATUS (*Dhcp4Callback)(EFI_DHCP4_PROTOCOL* This, void* Context, EFI_DHCP4_STATE CurrentState,
                              uint32_t Dhcp4Event, EFI_DHCP4_PACKET* Packet,
                              EFI_DHCP4_PACKET** NewPacket);
  void* CallbackContext;
  uint32_t OptionCount;
  EFI_DHCP4_PACKET_OPTION** OptionList;
};

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  EFI_DHCP4_PACKET* ReplyPacket;
};

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8A219718-4EF5-4761-91C8-C0F04BDA9E56"_guid;

  EFI_STATUS (*GetModeData)(EFI_DHCP4_PROTOCOL* This, EFI_DHCP4_MODE_DATA* Dhcp4ModeData);
  EFI_STATUS (*Configure)(EFI_DHCP4_PROTOCOL* This, EFI_DHCP4_CONFIG_DATA* Dhcp4CfgData);
  EFI_STATUS (*Start)(EFI_DHCP4_PROTOCOL* This, EFI_EVENT CompletionEvent);
  EFI_STATUS (*RenewRebind)(EFI_DHCP4_PROTOCOL* This, BOOLEAN RebindRequest,
                            EFI_EVENT CompletionEvent);
  EFI_STATUS (*Release)(EFI_DHCP4_PROTOCOL* This);
  EFI_STATUS (*Stop)(EFI_DHCP4_PROTOCOL* This);
  void* Build;            // Not called here.
  void* TransmitReceive;  // Not called here.
  void* Parse;            // Not called here.
};
