// Being told of the packages of one type that come into the HII database, go or grow.
#pragma once

#include <memory>

#include "platform/base/result.h"
#include "platform/uefi/abi/hii.h"

namespace vorn::uefi {

// A standing request to the database, withdrawn when this object goes.
class PackageNotification {
 public:
  PackageNotification() = default;

  static Result<PackageNotification> Register(EFI_HII_PACKAGE_TYPE type,
                                              EFI_HII_DATABASE_NOTIFY function,
                                              EFI_HII_DATABASE_NOTIFY_TYPE when);

 private:
  struct Unregisterer {
    void operator()(EFI_HANDLE handle) const;
  };

  std::unique_ptr<OpaqueHandle, Unregisterer> handle_;
};

}  // namespace vorn::uefi
