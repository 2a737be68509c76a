// For a class that derives from a protocol's struct in order to implement it:
//
//   ReadKey = uefi::Method<&Keyboard::Read>;
//
// fills the slot with a function that calls the method on the object behind `This`.
#pragma once

namespace vorn::uefi {
namespace internal {

template <typename Class, typename Member>
Class* OwnerOf(Member Class::*);

}  // namespace internal

template <auto kMethod>
inline constexpr auto Method = [](auto* self, auto... arguments) {
  return (static_cast<decltype(internal::OwnerOf(kMethod))>(self)->*kMethod)(arguments...);
};

}  // namespace vorn::uefi
