// State that lives for one run of the graphical setup: the screens with their trees. It is like
// Global, but EndSession destroys it, so that setup can be entered again and starts afresh.
#pragma once

#include <memory>

#include "platform/base/global.h"

namespace vorn::frontend {

// Destroys every session object, the newest first.
void EndSession();

namespace internal {

void KeepForSession(std::shared_ptr<void> object);

// Where the session's object of type T is found while the session keeps it.
template <typename T>
struct SessionSlot {
  std::weak_ptr<T> object;
};

}  // namespace internal

template <typename T>
T& Session() {
  auto& slot = Global<internal::SessionSlot<T>>().object;
  if (const auto existing = slot.lock()) return *existing;
  const auto object = std::make_shared<T>();
  slot = object;
  internal::KeepForSession(object);
  return *object;
}

}  // namespace vorn::frontend
