// Formatted print into UCS-2. Arguments carry their types, so a format that comes from a string
// package can give a wrong text but never a wild read.
//
//   %[0][width|*]conversion       %%  a per cent sign
//   d i x X  32-bit number        ld li lx lX  64-bit number       p  pointer
//   s  UCS-2 text                 S a  ASCII text                  c  character
//   g G  GUID                     r  status name
//
// Only numbers are padded to the width.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/uefi/abi/types.h"

namespace vorn {

struct FormatArgument {
  template <typename Number>
    requires std::is_integral_v<Number> || std::is_enum_v<Number>
  FormatArgument(Number number) : value(static_cast<uint64_t>(number)) {}
  FormatArgument(const void* pointer) : value(uint64_t{reinterpret_cast<uintptr_t>(pointer)}) {}
  FormatArgument(const EFI_GUID& guid) : value(guid) {}
  FormatArgument(std::u16string_view text) : value(text) {}
  FormatArgument(const std::u16string& text) : value(std::u16string_view(text)) {}
  FormatArgument(const char16_t* text) : value(std::u16string_view(text ? text : u"")) {}
  FormatArgument(std::string_view text) : value(text) {}
  FormatArgument(const std::string& text) : value(std::string_view(text)) {}
  FormatArgument(const char* text) : value(std::string_view(text ? text : "")) {}

  std::variant<uint64_t, EFI_GUID, std::u16string_view, std::string_view> value;
};

// `size` counts the terminator, so at most size - 1 characters come back; 0 sets no limit.
std::u16string WideVSPrint(size_t size, std::u16string_view format,
                           std::span<const FormatArgument> arguments);

template <typename... Arguments>
std::u16string WideSNPrint(size_t size, std::u16string_view format, const Arguments&... arguments) {
  const std::array<FormatArgument, sizeof...(arguments)> list{FormatArgument(arguments)...};
  return WideVSPrint(size, format, list);
}

template <typename... Arguments>
std::u16string WideSPrint(std::u16string_view format, const Arguments&... arguments) {
  return WideSNPrint(0, format, arguments...);
}

// The digits of an unsigned number, in lower case.
std::u16string ValueToDigits(uint64_t value, unsigned radix = 10);

// Empty for a status that has no name.
std::string_view StatusToName(EFI_STATUS status);

}  // namespace vorn
