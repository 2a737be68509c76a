// The hexadecimal forms of HII configuration strings.
#pragma once

#include <string>

#include "platform/base/bytes.h"

namespace vorn {

// How many hex digits the text starts with.
size_t CountHexDigits(std::u16string_view text);

// The leading digits as a little-endian number of any length: "1234" gives 34 12.
Bytes HexStringToBuffer(std::u16string_view text);
// The reverse, in upper case.
std::u16string BufferToHexString(ByteSpan number);

// The leading digits, four to a character: "0041" gives "A".
std::u16string ConfigHexToUnicode(std::u16string_view text);
// The reverse, in lower case.
std::u16string UnicodeToConfigHex(std::u16string_view text);

// The bytes in memory order, in lower case.
std::u16string BlockToConfigHex(ByteSpan bytes);

// A name/value pair's value, in upper case: up to eight bytes are a number, more are a text.
std::u16string ValueToConfigHex(ByteSpan value);

}  // namespace vorn
