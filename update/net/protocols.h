// The network client as the five interfaces that the internet update installs on a handle of
// its own and then calls: the cable link, the PPPoE link, DNS, HTTP and the download. Each is a
// record of data fields followed by its functions, in the order callers rely on.
#pragma once

#include <memory>

#include "platform/uefi/abi/network.h"
#include "platform/uefi/pool.h"
#include "update/net/update_index.h"

namespace vorn::net {

class DNSptr;
class HTTPptr;
class PPPOEService;

// An answer with a status other than 200, in the HTTP members' own word for it.
inline constexpr auto kHttpFailure = static_cast<EFI_STATUS>(~uint64_t{0});
// A DNS reply that came but answered nothing. Not an error status: callers must test for it.
inline constexpr auto kDnsReplyRejected = static_cast<EFI_STATUS>(1);

struct Ip4RouteEntry {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(Ip4RouteEntry) == 12);

struct Ip4ConfigData {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  Ip4RouteEntry* RouteTable;
};

// What the PPPoE page fills in before the link is brought up.
struct PppoeConfig {
  static constexpr size_t kFieldSize = 41;

  char Login_Name[kFieldSize];      // ASCII, terminated; at most 32 characters are taken.
  char Login_Password[kFieldSize];  // The same.
};

// The addresses that the front end sets outside the member calls, and the one DNS finds.
struct SharedAddresses {
  EFI_IPv4_ADDRESS LocalAddress;
  EFI_IPv4_ADDRESS NameServerAddress;
  EFI_IPv4_ADDRESS RemoteIP;
};
SharedAddresses& NetworkAddresses();

struct VornCableProtocol {
  static constexpr EFI_GUID kGuid = "AD5308BB-8507-4A42-A917-45370EDBCFFB"_guid;

  EFI_HANDLE ImageHandle;
  EFI_STATUS (*DeviceHandle)(VornCableProtocol* This, size_t* Count, EFI_HANDLE** Handles);
  EFI_STATUS (*Start)(VornCableProtocol* This, EFI_HANDLE Controller, Ip4ConfigData* Config);
  EFI_STATUS (*Stop)(VornCableProtocol* This);
};

struct VornPppoeProtocol {
  static constexpr EFI_GUID kGuid = "22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  EFI_STATUS (*DeviceHandle)(VornPppoeProtocol* This, size_t* Count, EFI_HANDLE** Handles);
  EFI_STATUS (*PPPOEInit)(VornPppoeProtocol* This, EFI_HANDLE Controller, PPPOEService** Service,
                          const PppoeConfig* Config);
  EFI_STATUS (*Discovery)(VornPppoeProtocol* This, PPPOEService* Service);
  EFI_STATUS (*Session)(VornPppoeProtocol* This, PPPOEService* Service, EFI_IPv4_ADDRESS* Address,
                        EFI_IPv4_ADDRESS* Dns);
  EFI_STATUS (*PPPOE_Stop)(VornPppoeProtocol* This, PPPOEService* Service);
};

struct VornDnsProtocol {
  static constexpr EFI_GUID kGuid = "523E5D4F-0EEA-44E3-9513-D15B92D20F96"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  EFI_STATUS (*DNSDeviceHandle)(VornDnsProtocol* This, size_t* Count, EFI_HANDLE** Handles);
  EFI_STATUS (*DNSInit)(VornDnsProtocol* This, DNSptr** Session, EFI_IPv4_ADDRESS SubnetMask);
  EFI_STATUS (*DNSConnect)(VornDnsProtocol* This, EFI_HANDLE Controller,
                           const Ip4ConfigData* Config, DNSptr* Session);
  EFI_STATUS (*GetIPbyName)(VornDnsProtocol* This, DNSptr* Session, const char* Host);
  EFI_STATUS (*DNS_GetIdxIPbyName)(VornDnsProtocol* This, DNSptr* Session);
};

// In the HTTP and download records the field HTTPptr hides the type of that name, which is
// therefore named in full there.
struct VornHttpProtocol {
  static constexpr EFI_GUID kGuid = "91B026B9-6411-4E82-8426-3AB17C27FC56"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  net::HTTPptr* HTTPptr;
  EFI_STATUS (*DeviceHandle)(VornHttpProtocol* This, size_t* Count, EFI_HANDLE** Handles);
  EFI_STATUS (*ParseIPv4Text)(const char16_t* Text, EFI_IPv4_ADDRESS* Address);
  EFI_STATUS (*HTTPInit)(VornHttpProtocol* This, net::HTTPptr** Session,
                         EFI_IPv4_ADDRESS StationAddress, EFI_IPv4_ADDRESS SubnetMask);
  EFI_STATUS (*HTTPConnect)(VornHttpProtocol* This, EFI_HANDLE Controller,
                            const Ip4ConfigData* Config, net::HTTPptr* Session);
  EFI_STATUS (*GET_Idx)(VornHttpProtocol* This, net::HTTPptr* Session, const char* Host,
                        const char* Path);
  void* Reserved;
  EFI_STATUS (*HTTPDisconnect)(VornHttpProtocol* This, net::HTTPptr* Session);
};

struct VornDownloadProtocol {
  static constexpr EFI_GUID kGuid = "F43B7AC1-F230-4037-B208-095D64858CB6"_guid;

  net::HTTPptr* HTTPptr;
  EFI_STATUS (*Download_File)(VornDownloadProtocol* This, const char* Host, const char* Path,
                              uint8_t Unzip, uint8_t CopyToUsb, const uint8_t** Image,
                              size_t* ImageSize);
  EFI_STATUS (*GetDownloadProgress)(VornDownloadProtocol* This, uint64_t* Total,
                                    uint64_t* Received);
};

// The records with their functions; the data fields are the installer's to fill.
VornCableProtocol MakeCableProtocol(EFI_HANDLE image);
VornPppoeProtocol MakePppoeProtocol(EFI_HANDLE image);
VornDnsProtocol MakeDnsProtocol(EFI_HANDLE image);
VornHttpProtocol MakeHttpProtocol(EFI_HANDLE image);
VornDownloadProtocol MakeDownloadProtocol();

// What the last GET_Idx read: for the update page.
const UpdateIndex* IndexOf(const HTTPptr* session);

// The members hand out sessions that live as long as the image. An attempt that failed gives its
// own back, so that no child, timer or late answer of it reaches the next one.
void CloseSession(DNSptr* session);
void CloseSession(HTTPptr* session);
void CloseSession(PPPOEService* service);

}  // namespace vorn::net
