// State that lives as long as the image. A module keeps its state in one struct and reaches it as
// `Global<State>()`; there are no other mutable statics. So nothing depends on the order of static
// constructors, and an image whose entry fails can give everything back.
#pragma once

namespace vorn {

// Destroys every global, the newest first. They are made afresh when next used.
void ReleaseGlobals();

namespace internal {

struct GlobalSlot {
  void* object = nullptr;
  void (*destroy)(void* object) = nullptr;
  GlobalSlot* older = nullptr;
};

void RememberGlobal(GlobalSlot& slot);

}  // namespace internal

template <typename T>
T& Global() {
  static constinit internal::GlobalSlot slot;
  if (!slot.object) [[unlikely]] {
    slot.object = new T();
    slot.destroy = [](void* object) { delete static_cast<T*>(object); };
    internal::RememberGlobal(slot);
  }
  return *static_cast<T*>(slot.object);
}

}  // namespace vorn
