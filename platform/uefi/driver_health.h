// A thin wrapper over what a driver reports about the health of the controllers that it manages.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/driver_health.h"
#include "platform/uefi/pool.h"

namespace vorn::uefi {

struct HealthReport {
  EFI_DRIVER_HEALTH_STATUS status = EFI_DRIVER_HEALTH_STATUS::Healthy;
  PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> messages;  // May be null.
  EFI_HII_HANDLE form = nullptr;                    // The settings that it asks for, if any.
};

class HealthProtocol {
 public:
  HealthProtocol() = default;
  explicit HealthProtocol(EFI_DRIVER_HEALTH_PROTOCOL* health) : health_(health) {}

  explicit operator bool() const { return health_ != nullptr; }

  // A null child asks about the controller itself. The driver fails for a controller that it
  // does not manage.
  Result<EFI_DRIVER_HEALTH_STATUS> Status(EFI_HANDLE controller, EFI_HANDLE child) const;
  Result<HealthReport> Report(EFI_HANDLE controller, EFI_HANDLE child) const;
  EFI_STATUS Repair(EFI_HANDLE controller, EFI_HANDLE child) const;

 private:
  EFI_DRIVER_HEALTH_PROTOCOL* health_ = nullptr;
};

}  // namespace vorn::uefi
