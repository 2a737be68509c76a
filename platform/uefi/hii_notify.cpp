#include "platform/uefi/hii_notify.h"

#include "platform/uefi/protocol.h"

namespace vorn::uefi {

Result<PackageNotification> PackageNotification::Register(EFI_HII_PACKAGE_TYPE type,
                                                          EFI_HII_DATABASE_NOTIFY function,
                                                          EFI_HII_DATABASE_NOTIFY_TYPE when) {
  auto* database = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
  EFI_HANDLE handle = nullptr;
  TRY(database->RegisterPackageNotify(database, type, nullptr, function, when, &handle));
  PackageNotification notification;
  notification.handle_.reset(handle);
  return notification;
}

void PackageNotification::Unregisterer::operator()(EFI_HANDLE handle) const {
  if (auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>()) {
    // A request the database no longer knows is withdrawn already.
    IgnoreError(database->UnregisterPackageNotify(database, handle));
  }
}

}  // namespace vorn::uefi
