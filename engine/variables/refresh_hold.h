// Keeps a signalled refresh group, which can interrupt the main code anywhere, out of the engine's
// data while that is being changed. Raising the priority would not do: drivers are called
// meanwhile.
#pragma once

#include "platform/base/scope.h"

namespace vorn::engine {

// While one of these lives a refresh waits, and it runs when the last one goes.
class [[nodiscard]] RefreshHold : Pinned {
 public:
  RefreshHold();
  ~RefreshHold();
};

// Runs `refresh` under a hold of its own: now, or as soon as the present holds have gone.
void RunWhenReleased(void (*refresh)());

}  // namespace vorn::engine
