#include "toolkit/core/ref.h"

namespace vorn::toolkit {

void RefCounted::Destroy() {
  references_ = 1;  // The destructor may take references and give them back.
  delete this;
}

Ref<internal::Liveness> WeakTarget::Watch() const {
  if (expired_) return nullptr;
  if (!liveness_) liveness_ = MakeRef<internal::Liveness>();
  return liveness_;
}

}  // namespace vorn::toolkit
