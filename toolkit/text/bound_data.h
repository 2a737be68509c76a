// What a control needs to know besides its value: its limits or its options.
#pragma once

#include "toolkit/text/typed_value.h"

namespace vorn::toolkit {

enum class BoundDataType : uint32_t {
  kNone = 0,
  kDialogField = 111,  // Asks the front end for the range of a date, time or address field.
  kTextLimits = 201,
  kOneOfList = 202,
  kOneOfEntry = 203,
  kInt8Range = 204,
  kInt16Range = 205,
  kInt32Range = 206,
  kInt64Range = 207,
  kUint8Range = 208,
  kUint16Range = 209,
  kUint32Range = 210,
  kUint64Range = 211,
};

// In characters.
struct TextLimits {
  uint16_t minimum = 0;
  uint16_t maximum = 0;

  bool operator==(const TextLimits&) const = default;
};

struct OneOfList {
  std::vector<std::u16string> options;            // An option without a text has an empty one.
  std::optional<std::u16string> fixed_text = {};  // A title, shown in place of the chosen option.

  bool operator==(const OneOfList&) const = default;
};

// The range of a number of any width: read the limits by the control's kind (`ReadNumberValue`).
struct NumberRange {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  DisplayFormat format = DisplayFormat::kSignedDecimal;

  bool operator==(const NumberRange&) const = default;
};

using BoundData = std::variant<std::monostate, TextLimits, OneOfList, NumberRange>;

}  // namespace vorn::toolkit
