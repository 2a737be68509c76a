// The drivers that report the health of their controllers: the lists that the driver health pages
// show, what selecting a controller does, and the repair of a boot device before it is tried again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/forms/records.h"
#include "platform/uefi/abi/driver_health.h"
#include "platform/uefi/device_path.h"

namespace vorn::post {

struct DriverHealthNode {
  EFI_HANDLE controller = nullptr;
  EFI_HANDLE child = nullptr;  // Null for the controller itself.
  EFI_DRIVER_HEALTH_STATUS status = EFI_DRIVER_HEALTH_STATUS::Healthy;
};

struct DriverHealthState {
  std::vector<DriverHealthNode> nodes;
  EFI_HANDLE driver = nullptr;
  EFI_DRIVER_HEALTH_PROTOCOL* health = nullptr;
};

DriverHealthState& DriverHealth();

// The status in words; empty for a value that no driver should report.
std::u16string_view HealthStatusText(EFI_DRIVER_HEALTH_STATUS status);

// The n-th driver that reports health, with its status.
std::optional<std::u16string> GetDriverHealthItemText(size_t n);
// Lists the n-th driver's controllers and children and stores their count.
EFI_STATUS CountDriverHealthControllers(size_t n);
// Also refreshes the node's status.
std::optional<std::u16string> GetControllerHealthText(DriverHealthNode& node);
void ProcessDriverHealthItem(engine::ControlInfo& control, size_t node_index);

bool IsHandleUnderHealthDriver(EFI_HANDLE handle);
// Succeeds when the device is healthy, after a repair if it needed one.
EFI_STATUS RepairBootDeviceHealth(const uefi::DevicePath& path);

}  // namespace vorn::post
