// Questions that are read again whenever a driver signals their event group.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"
#include "platform/base/scope.h"

namespace vorn::engine {

// Keeps a copy of the control, which must be complete by then.
EFI_STATUS AddRefreshEvent(const ControlInfo& control, const EFI_GUID& group);
void CloseRefreshEvents(EFI_HII_HANDLE handle);
void CloseAllRefreshEvents();

// A signal can interrupt the main code anywhere. While one of these lives the refresh waits, and
// it runs when the last one goes. Whatever changes the cache or the tables holds one.
class [[nodiscard]] RefreshHold : Pinned {
 public:
  RefreshHold();
  ~RefreshHold();
};

}  // namespace vorn::engine
