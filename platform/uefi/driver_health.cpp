#include "platform/uefi/driver_health.h"

namespace vorn::uefi {

Result<EFI_DRIVER_HEALTH_STATUS> HealthProtocol::Status(EFI_HANDLE controller,
                                                        EFI_HANDLE child) const {
  VORN_ASSERT(health_);
  auto status = EFI_DRIVER_HEALTH_STATUS::Healthy;
  TRY(health_->GetHealthStatus(health_, controller, child, &status, nullptr, nullptr));
  return status;
}

Result<HealthReport> HealthProtocol::Report(EFI_HANDLE controller, EFI_HANDLE child) const {
  VORN_ASSERT(health_);
  HealthReport report;
  EFI_DRIVER_HEALTH_HII_MESSAGE* messages = nullptr;
  const EFI_STATUS status =
      health_->GetHealthStatus(health_, controller, child, &report.status, &messages, &report.form);
  // A list that comes with a failure is freed all the same.
  report.messages.reset(messages);
  TRY(status);
  return report;
}

EFI_STATUS HealthProtocol::Repair(EFI_HANDLE controller, EFI_HANDLE child) const {
  VORN_ASSERT(health_);
  return health_->Repair(health_, controller, child, nullptr);
}

}  // namespace vorn::uefi
