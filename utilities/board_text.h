// Colour escapes of the toolkit's text element, as the board's fact lines use them.
#pragma once

#include <string_view>

namespace vorn::utilities {

inline constexpr std::u16string_view kGreyEscape = u"\x1B[;37;m";   // Labels and missing values.
inline constexpr std::u16string_view kWhiteEscape = u"\x1B[;45;m";  // Values.
inline constexpr std::u16string_view kRedEscape = u"\x1B[;42;m";    // Values out of safe range.

inline constexpr std::u16string_view kNotAvailable = u"N/A";

}  // namespace vorn::utilities
