#include "toolkit/core/deferred_call.h"

#include <algorithm>

#include "platform/base/global.h"

namespace vorn::toolkit {
namespace {

// Calls that keep posting each other go on in the next pass, so that input is still served.
constexpr int kMaxWalks = 32;

}  // namespace

CDeferredCall::CDeferredCall(CView& owner, std::function<void()> run)
    : owner_(&owner),
      run_(std::move(run)),
      serial_(CDeferredCallList::GetInstance().next_serial_++) {}

void CDeferredCall::Post() {
  if (std::exchange(pending_, true)) return;
  CDeferredCallList& list = CDeferredCallList::GetInstance();
  list.posted_.insert(list.FirstFrom(serial_), {serial_, this});
}

CDeferredCallList& CDeferredCallList::GetInstance() { return Global<CDeferredCallList>(); }

std::vector<CDeferredCallList::Posted>::iterator CDeferredCallList::FirstFrom(uint64_t serial) {
  return std::ranges::lower_bound(posted_, serial, {}, &Posted::serial);
}

void CDeferredCallList::RunPending() {
  for (int walk = 0; walk < kMaxWalks && !posted_.empty(); ++walk) {
    // The walk keeps its place by serial, because any call may change the list.
    for (auto place = posted_.end(); place != posted_.begin();) {
      const Posted next = *--place;
      posted_.erase(place);
      if (const Ref<CDeferredCall> call = next.call.get()) {
        call->pending_ = false;
        const KeepAlive guard(call->owner());
        if (call->owner()) call->run_();
      }
      place = FirstFrom(next.serial);
    }
  }
}

}  // namespace vorn::toolkit
