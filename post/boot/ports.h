// What a launch asks of the code that looks after the drives.
#pragma once

#include "platform/base/port.h"
#include "platform/uefi/device_path.h"

namespace vorn::post {

class DriveSecurityPort {
 public:
  virtual ~DriveSecurityPort() = default;

  virtual void FreezeHddSecurity() = 0;
};

class DriverHealthPort {
 public:
  virtual ~DriverHealthPort() = default;

  // Succeeds when loading from that path is worth another try.
  virtual EFI_STATUS RepairBootDeviceHealth(const uefi::DevicePath&) = 0;
};

}  // namespace vorn::post
