// The system table and the boot and runtime services.
#pragma once

#include "platform/uefi/abi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;
struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

struct EFI_TABLE_HEADER {
  uint64_t Signature;
  uint32_t Revision;
  uint32_t HeaderSize;
  uint32_t CRC32;
  uint32_t Reserved;
};

enum EFI_MEMORY_TYPE : uint32_t {
  EfiReservedMemoryType,
  EfiLoaderCode,
  EfiLoaderData,
  EfiBootServicesCode,
  EfiBootServicesData,
  EfiRuntimeServicesCode,
  EfiRuntimeServicesData,
  EfiConventionalMemory,
  EfiUnusableMemory,
  EfiACPIReclaimMemory,
  EfiACPIMemoryNVS,
};
enum EFI_ALLOCATE_TYPE : uint32_t { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };
enum EFI_TIMER_DELAY : uint32_t { TimerCancel, TimerPeriodic, TimerRelative };
enum EFI_INTERFACE_TYPE : uint32_t { EFI_NATIVE_INTERFACE };
enum EFI_LOCATE_SEARCH_TYPE : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };
enum EFI_RESET_TYPE : uint32_t {
  EfiResetCold,
  EfiResetWarm,
  EfiResetShutdown,
  EfiResetPlatformSpecific,
};

inline constexpr size_t EFI_PAGE_SIZE = 4096;

using EFI_EVENT_NOTIFY = void (*)(EFI_EVENT Event, void* Context);
inline constexpr uint32_t EVT_TIMER = 0x80000000;
inline constexpr uint32_t EVT_NOTIFY_WAIT = 0x100;
inline constexpr uint32_t EVT_NOTIFY_SIGNAL = 0x200;
inline constexpr EFI_GUID EFI_EVENT_GROUP_EXIT_BOOT_SERVICES =
    "27ABF055-B1B8-4C26-8048-748F37BAA2DF"_guid;
inline constexpr EFI_GUID EFI_EVENT_GROUP_READY_TO_BOOT =
    "7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B"_guid;

inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
  EFI_HANDLE AgentHandle;
  EFI_HANDLE ControllerHandle;
  uint32_t Attributes;
  uint32_t OpenCount;
};

struct EFI_BOOT_SERVICES {
  EFI_TABLE_HEADER Hdr;
  EFI_TPL (*RaiseTPL)(EFI_TPL NewTpl);
  void (*RestoreTPL)(EFI_TPL OldTpl);
  EFI_STATUS (*AllocatePages)(EFI_ALLOCATE_TYPE Type, EFI_MEMORY_TYPE MemoryType, size_t Pages,
                              EFI_PHYSICAL_ADDRESS* Memory);
  EFI_STATUS (*FreePages)(EFI_PHYSICAL_ADDRESS Memory, size_t Pages);
  EFI_STATUS (*GetMemoryMap)(size_t* MemoryMapSize, void* MemoryMap, size_t* MapKey,
                             size_t* DescriptorSize, uint32_t* DescriptorVersion);
  EFI_STATUS (*AllocatePool)(EFI_MEMORY_TYPE PoolType, size_t Size, void** Buffer);
  EFI_STATUS (*FreePool)(void* Buffer);
  EFI_STATUS (*CreateEvent)(uint32_t Type, EFI_TPL NotifyTpl, EFI_EVENT_NOTIFY NotifyFunction,
                            void* NotifyContext, EFI_EVENT* Event);
  EFI_STATUS (*SetTimer)(EFI_EVENT Event, EFI_TIMER_DELAY Type, uint64_t TriggerTime);
  EFI_STATUS (*WaitForEvent)(size_t NumberOfEvents, EFI_EVENT* Event, size_t* Index);
  EFI_STATUS (*SignalEvent)(EFI_EVENT Event);
  EFI_STATUS (*CloseEvent)(EFI_EVENT Event);
  EFI_STATUS (*CheckEvent)(EFI_EVENT Event);
  EFI_STATUS (*InstallProtocolInterface)(EFI_HANDLE* Handle, const EFI_GUID* Protocol,
                                         EFI_INTERFACE_TYPE InterfaceType, void* Interface);
  EFI_STATUS (*ReinstallProtocolInterface)(EFI_HANDLE Handle, const EFI_GUID* Protocol,
                                           void* OldInterface, void* NewInterface);
  EFI_STATUS (*UninstallProtocolInterface)(EFI_HANDLE Handle, const EFI_GUID* Protocol,
                                           void* Interface);
  EFI_STATUS (*HandleProtocol)(EFI_HANDLE Handle, const EFI_GUID* Protocol, void** Interface);
  void* Reserved;
  EFI_STATUS (*RegisterProtocolNotify)(const EFI_GUID* Protocol, EFI_EVENT Event,
                                       void** Registration);
  EFI_STATUS (*LocateHandle)(EFI_LOCATE_SEARCH_TYPE SearchType, const EFI_GUID* Protocol,
                             void* SearchKey, size_t* BufferSize, EFI_HANDLE* Buffer);
  EFI_STATUS (*LocateDevicePath)(const EFI_GUID* Protocol,
                                 const EFI_DEVICE_PATH_PROTOCOL** DevicePath, EFI_HANDLE* Device);
  EFI_STATUS (*InstallConfigurationTable)(const EFI_GUID* Guid, void* Table);
  EFI_STATUS (*LoadImage)(BOOLEAN BootPolicy, EFI_HANDLE ParentImageHandle,
                          const EFI_DEVICE_PATH_PROTOCOL* DevicePath, const void* SourceBuffer,
                          size_t SourceSize, EFI_HANDLE* ImageHandle);
  EFI_STATUS (*StartImage)(EFI_HANDLE ImageHandle, size_t* ExitDataSize, char16_t** ExitData);
  EFI_STATUS (*Exit)(EFI_HANDLE ImageHandle, EFI_STATUS ExitStatus, size_t ExitDataSize,
                     char16_t* ExitData);
  EFI_STATUS (*UnloadImage)(EFI_HANDLE ImageHandle);
  EFI_STATUS (*ExitBootServices)(EFI_HANDLE ImageHandle, size_t MapKey);
  EFI_STATUS (*GetNextMonotonicCount)(uint64_t* Count);
  EFI_STATUS (*Stall)(size_t Microseconds);
  EFI_STATUS (*SetWatchdogTimer)(size_t Timeout, uint64_t WatchdogCode, size_t DataSize,
                                 const char16_t* WatchdogData);
  EFI_STATUS (*ConnectController)(EFI_HANDLE ControllerHandle, EFI_HANDLE* DriverImageHandle,
                                  const EFI_DEVICE_PATH_PROTOCOL* RemainingDevicePath,
                                  BOOLEAN Recursive);
  EFI_STATUS (*DisconnectController)(EFI_HANDLE ControllerHandle, EFI_HANDLE DriverImageHandle,
                                     EFI_HANDLE ChildHandle);
  EFI_STATUS (*OpenProtocol)(EFI_HANDLE Handle, const EFI_GUID* Protocol, void** Interface,
                             EFI_HANDLE AgentHandle, EFI_HANDLE ControllerHandle,
                             uint32_t Attributes);
  EFI_STATUS (*CloseProtocol)(EFI_HANDLE Handle, const EFI_GUID* Protocol, EFI_HANDLE AgentHandle,
                              EFI_HANDLE ControllerHandle);
  EFI_STATUS (*OpenProtocolInformation)(EFI_HANDLE Handle, const EFI_GUID* Protocol,
                                        EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** EntryBuffer,
                                        size_t* EntryCount);
  EFI_STATUS (*ProtocolsPerHandle)(EFI_HANDLE Handle, EFI_GUID*** ProtocolBuffer,
                                   size_t* ProtocolBufferCount);
  EFI_STATUS (*LocateHandleBuffer)(EFI_LOCATE_SEARCH_TYPE SearchType, const EFI_GUID* Protocol,
                                   void* SearchKey, size_t* NoHandles, EFI_HANDLE** Buffer);
  EFI_STATUS (*LocateProtocol)(const EFI_GUID* Protocol, void* Registration, void** Interface);
  EFI_STATUS (*InstallMultipleProtocolInterfaces)(EFI_HANDLE* Handle, ...);
  EFI_STATUS (*UninstallMultipleProtocolInterfaces)(EFI_HANDLE Handle, ...);
  EFI_STATUS (*CalculateCrc32)(const void* Data, size_t DataSize, uint32_t* Crc32);
  void (*CopyMem)(void* Destination, const void* Source, size_t Length);
  void (*SetMem)(void* Buffer, size_t Size, uint8_t Value);
  EFI_STATUS (*CreateEventEx)(uint32_t Type, EFI_TPL NotifyTpl, EFI_EVENT_NOTIFY NotifyFunction,
                              const void* NotifyContext, const EFI_GUID* EventGroup,
                              EFI_EVENT* Event);
};
static_assert(sizeof(EFI_BOOT_SERVICES) == 376);

inline constexpr EFI_GUID EFI_GLOBAL_VARIABLE = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid;
inline constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 0x01;
inline constexpr uint32_t EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x02;
inline constexpr uint32_t EFI_VARIABLE_RUNTIME_ACCESS = 0x04;
inline constexpr uint32_t EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS = 0x20;
inline constexpr uint32_t EFI_VARIABLE_APPEND_WRITE = 0x40;

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;
  EFI_STATUS (*GetTime)(EFI_TIME* Time, void* Capabilities);
  EFI_STATUS (*SetTime)(const EFI_TIME* Time);
  EFI_STATUS (*GetWakeupTime)(BOOLEAN* Enabled, BOOLEAN* Pending, EFI_TIME* Time);
  EFI_STATUS (*SetWakeupTime)(BOOLEAN Enable, const EFI_TIME* Time);
  void* SetVirtualAddressMap;
  void* ConvertPointer;
  EFI_STATUS (*GetVariable)(const char16_t* VariableName, const EFI_GUID* VendorGuid,
                            uint32_t* Attributes, size_t* DataSize, void* Data);
  EFI_STATUS (*GetNextVariableName)(size_t* VariableNameSize, char16_t* VariableName,
                                    EFI_GUID* VendorGuid);
  EFI_STATUS (*SetVariable)(const char16_t* VariableName, const EFI_GUID* VendorGuid,
                            uint32_t Attributes, size_t DataSize, const void* Data);
  void* GetNextHighMonotonicCount;
  void (*ResetSystem)(EFI_RESET_TYPE ResetType, EFI_STATUS ResetStatus, size_t DataSize,
                      const void* ResetData);
  void* UpdateCapsule;
  void* QueryCapsuleCapabilities;
  void* QueryVariableInfo;
};
static_assert(sizeof(EFI_RUNTIME_SERVICES) == 136);

struct EFI_CONFIGURATION_TABLE {
  EFI_GUID VendorGuid;
  void* VendorTable;
};

struct EFI_SYSTEM_TABLE {
  EFI_TABLE_HEADER Hdr;
  const char16_t* FirmwareVendor;
  uint32_t FirmwareRevision;
  EFI_HANDLE ConsoleInHandle;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
  EFI_HANDLE ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
  EFI_HANDLE StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
  EFI_RUNTIME_SERVICES* RuntimeServices;
  EFI_BOOT_SERVICES* BootServices;
  size_t NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(sizeof(EFI_SYSTEM_TABLE) == 120);
