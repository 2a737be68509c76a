// The value of a numeric question as the text console shows and takes it: in hexadecimal, unsigned
// or signed decimal, at the question's storage width.
#pragma once

#include <optional>
#include <string>

#include "platform/base/text.h"

namespace vorn::post {

struct NumericFormat {
  NumberBase display_base = NumberBase::kDecimal;
  uint8_t width = sizeof(uint64_t);  // Bytes of storage: 1, 2, 4 or 8.
  uint64_t minimum = 0;
  uint64_t maximum = UINT64_MAX;
};

// The stored bits read as a signed number of the storage width.
int64_t SignExtend(uint64_t value, uint8_t width);

std::u16string FormatNumericText(uint64_t value, const NumericFormat& format);

// Whether a stored value lies in the question's range, compared at its width for signed decimal.
// A width other than 1, 2, 4 or 8 is never in range.
bool IsNumericInRange(uint64_t value, const NumericFormat& format);
// Its complement, except that a signed value of a width that cannot be stored is neither: such a
// question is left to show what it holds.
bool IsNumericOutOfRange(uint64_t value, const NumericFormat& format);

// The value that a typed text stands for, as it is stored, when the whole number lies in range. A
// number too long for 64 bits is out of range, not wrapped; a leading '+' is allowed. It is read
// up to its first character that is no digit.
std::optional<uint64_t> ParseTypedNumber(std::u16string_view text, const NumericFormat& format);

}  // namespace vorn::post
