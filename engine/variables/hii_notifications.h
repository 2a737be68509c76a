// Forms that drivers add, change or remove during setup. The database tells of them in the middle
// of anything, so they are queued, and the main loops apply them later.
#pragma once

#include <vector>

#include "platform/uefi/abi/hii.h"

namespace vorn::engine {

struct HiiNotifyNode {
  EFI_HII_HANDLE handle;
  EFI_HII_DATABASE_NOTIFY_TYPE type;

  bool operator==(const HiiNotifyNode&) const = default;
};

// The function to register with the database.
EFI_STATUS HiiPackageNotify(EFI_HII_PACKAGE_TYPE package_type, const EFI_GUID* package_guid,
                            const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE handle,
                            EFI_HII_DATABASE_NOTIFY_TYPE type);

bool HiiNotifyPendingFlag();

// Prunes the queue of what is repeated or cancels out, and applies nothing.
EFI_STATUS ProcessHiiNotifications();

// For the main loops: prunes the queue and applies the rest, oldest first. Says whether there was
// anything. It does nothing when called from within itself.
bool ApplyHiiNotifications();

void DropHiiNotifications();

// A copy of the queue, oldest first.
std::vector<HiiNotifyNode> QueuedHiiNotifications();

}  // namespace vorn::engine
