#include "platform/base/global.h"

namespace vorn {
namespace {

constinit internal::GlobalSlot* newest = nullptr;

}  // namespace

void internal::RememberGlobal(GlobalSlot& slot) {
  slot.older = newest;
  newest = &slot;
}

void ReleaseGlobals() {
  // A destructor may use a global that is already gone, which puts a new one on the list.
  while (internal::GlobalSlot* slot = newest) {
    newest = slot->older;
    slot->destroy(slot->object);
    slot->object = nullptr;
  }
}

}  // namespace vorn
