// The pointer driver lets go of the screen while a loader or an application may own it, and takes
// it back afterwards.
#pragma once

#include "platform/base/scope.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/protocol.h"
#include "toolkit/core/application.h"

namespace vorn::frontend {

class PointerPause : Pinned {
 public:
  PointerPause()
      : pointer_(toolkit::App().GetPointerSource() ? uefi::Locate<VendorPointerProtocol>()
                                                   : nullptr) {
    if (!pointer_) return;
    // Best effort: a pointer that will not stop is paused all the same.
    IgnoreError(pointer_->Stop(pointer_));
    IgnoreError(pointer_->Release(pointer_));
  }
  ~PointerPause() {
    if (!pointer_) return;
    // A pointer that will not start again is left as the firmware has it.
    IgnoreError(pointer_->Initialize(pointer_, PointerScreenMode::kGraphics));
    IgnoreError(pointer_->Start(pointer_));
  }

 private:
  VendorPointerProtocol* pointer_;
};

}  // namespace vorn::frontend
