// The pointer driver lets go of the screen while a loader or an application may own it, and takes
// it back afterwards.
#pragma once

#include "platform/base/scope.h"
#include "platform/protocols/vendor_pointer.h"
#include "toolkit/core/application.h"

namespace vorn::frontend {

class PointerPause : Pinned {
 public:
  PointerPause()
      : pointer_(toolkit::App().GetPointerSource() ? VendorPointer::Find() : VendorPointer()) {
    if (!pointer_) return;
    // Best effort: a pointer that will not stop is paused all the same.
    IgnoreError(pointer_.Stop());
    IgnoreError(pointer_.Release());  // As above.
  }
  ~PointerPause() {
    if (!pointer_) return;
    // A pointer that will not start again is left as the firmware has it.
    IgnoreError(pointer_.Initialize(PointerScreenMode::kGraphics));
    IgnoreError(pointer_.Start());  // As above.
  }

 private:
  VendorPointer pointer_;
};

}  // namespace vorn::frontend
