// What a driver reports about the health of the controllers that it manages.
#pragma once

#include "platform/uefi/abi/hii.h"

// Declares the protocol by which a driver reports a controller's state, with messages as string
// ids in its HII packages, and repairs it on request. GetHealthStatus comes first, and its status
// tells whether Repair, configuration, a reconnect or a reboot is called for.
enum class EFI_DRIVER_HEALTH_STATUS : uint32_t {
  Healthy = 0,
  RepairRequired = 1,
  ConfigurationRequired = 2,
  Failed = 3,
  ReconnectRequired = 4,
  RebootRequired = 5,
};
// Has to follow the enum: one more than its highest value, RebootRequired.
inline constexpr size_t kDriverHealthStatusCount = 6;

enum class EFI_DRIVER_HEALTH_MESSAGE_CODE : uint64_t {
  Unknown = 0,
  Info = 1,
  Warning = 2,
  Error = 3
};

// A list of these ends with a null handle.
struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID StringId;
  EFI_DRIVER_HEALTH_MESSAGE_CODE MessageCode;
};
// An 8-byte handle, a 2-byte id, 6 bytes of padding and the 8-byte code.
static_assert(sizeof(EFI_DRIVER_HEALTH_HII_MESSAGE) == 24);

using EFI_DRIVER_HEALTH_REPAIR_NOTIFY = EFI_STATUS (*)(size_t Value, size_t Limit);

struct EFI_DRIVER_HEALTH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2A534210-9280-41D8-AE79-CADA01A2B127"_guid;
  using Self = EFI_DRIVER_HEALTH_PROTOCOL;

  EFI_STATUS (*GetHealthStatus)(Self* This, EFI_HANDLE ControllerHandle, EFI_HANDLE ChildHandle,
                                EFI_DRIVER_HEALTH_STATUS* HealthStatus,
                                EFI_DRIVER_HEALTH_HII_MESSAGE** MessageList,
                                EFI_HII_HANDLE* FormHiiHandle);
  EFI_STATUS (*Repair)(Self* This, EFI_HANDLE ControllerHandle, EFI_HANDLE ChildHandle,
                       EFI_DRIVER_HEALTH_REPAIR_NOTIFY RepairNotify);
};
