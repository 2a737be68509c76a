// How a lower folder calls up. It declares an interface in its ports.h and calls
// `Port<Interface>()`; the folder above derives from the interface, and the driver's entry binds
// the two. The interface's own method bodies say what happens with nobody above.
#pragma once

#include <memory>
#include <utility>

#include "platform/base/global.h"

namespace vorn {
namespace internal {

template <typename Interface>
struct PortBinding {
  std::unique_ptr<Interface> bound = std::make_unique<Interface>();
};

}  // namespace internal

template <typename Interface>
Interface& Port() {
  return *Global<internal::PortBinding<Interface>>().bound;
}

template <typename Interface, typename Implementation, typename... Arguments>
Implementation& BindPort(Arguments&&... arguments) {
  auto& bound = Global<internal::PortBinding<Interface>>().bound;
  bound = std::make_unique<Implementation>(std::forward<Arguments>(arguments)...);
  return static_cast<Implementation&>(*bound);
}

// Binds an implementation that takes over the one bound before it, which it is given so that it
// can hand on the calls that it does not answer itself.
template <typename Interface, typename Implementation>
Implementation& BindPortOver() {
  auto& bound = Global<internal::PortBinding<Interface>>().bound;
  bound = std::make_unique<Implementation>(std::move(bound));
  return static_cast<Implementation&>(*bound);
}

}  // namespace vorn
