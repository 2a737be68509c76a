// Questions that are read again whenever a driver signals their event group.
#pragma once

#include "engine/forms/records.h"
#include "engine/variables/refresh_hold.h"
#include "platform/base/result.h"

namespace vorn::engine {

// Keeps a copy of the control, which must be complete by then.
EFI_STATUS AddRefreshEvent(const ControlInfo& control, const EFI_GUID& refresh_group_guid);
void CloseRefreshEvents(EFI_HII_HANDLE handle);
void CloseAllRefreshEvents();

}  // namespace vorn::engine
