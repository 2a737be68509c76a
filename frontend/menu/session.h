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

}  // namespace internal

template <typename T>
T& Session() {
  if (const auto existing = Global<std::weak_ptr<T>>().lock()) return *existing;
  const auto object = std::make_shared<T>();
  Global<std::weak_ptr<T>>() = object;
  internal::KeepForSession(object);
  return *object;
}

}  // namespace vorn::frontend
