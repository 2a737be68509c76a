// How a lower folder calls up. It declares an interface in its ports.h and calls
// `Port<Interface>()`; the folder above derives from the interface, and driver/ports.cpp binds
// every one of them as the driver starts. An interface has no bodies of its own: a port that
// nothing was bound to stops with the interface's name instead of answering on someone's behalf.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/assert.h"
#include "platform/base/global.h"

namespace vorn {
namespace internal {

template <typename Interface>
struct PortBinding {
  std::unique_ptr<Interface> bound;
};

// What a missing binding reports: the interface's qualified name, taken from the compiler's own
// name for this function, in a terminated string made while compiling.
template <typename Interface>
constexpr auto UnboundReport() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::string_view marker = "Interface = ";
  constexpr std::string_view lead = "nothing is bound to ";
  constexpr size_t start = signature.find(marker) + marker.size();
  constexpr std::string_view name =
      signature.substr(start, signature.find_first_of(";]", start) - start);
  std::array<char, lead.size() + name.size() + 1> text{};
  std::ranges::copy(name, std::ranges::copy(lead, text.begin()).out);
  return text;
}

template <typename Interface>
inline constexpr auto kUnboundReport = UnboundReport<Interface>();

}  // namespace internal

template <typename Interface>
Interface& Port() {
  auto& bound = Global<internal::PortBinding<Interface>>().bound;
  if (!bound) [[unlikely]]
    Panic(internal::kUnboundReport<Interface>.data(), __FILE_NAME__, __LINE__);
  return *bound;
}

template <typename Interface, typename Implementation, typename... Arguments>
Implementation& BindPort(Arguments&&... arguments) {
  auto& bound = Global<internal::PortBinding<Interface>>().bound;
  bound = std::make_unique<Implementation>(std::forward<Arguments>(arguments)...);
  return static_cast<Implementation&>(*bound);
}

template <typename Interface>
void BindPort(std::unique_ptr<Interface> implementation) {
  Global<internal::PortBinding<Interface>>().bound = std::move(implementation);
}

// Binds what `lay_over` makes of the binding before it, to which it hands on the calls that it does
// not answer itself.
template <typename Interface, typename LayOver>
  requires std::is_invocable_r_v<std::unique_ptr<Interface>, LayOver, std::unique_ptr<Interface>>
void BindPortOver(LayOver lay_over) {
  auto& bound = Global<internal::PortBinding<Interface>>().bound;
  bound = lay_over(std::move(bound));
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
