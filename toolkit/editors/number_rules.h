// What a numeric text input accepts: its range and step, in its kind's width and sign.
#pragma once

#include "toolkit/text/bound_data.h"

namespace vorn::toolkit {

// Negative numbers are in two's complement, 64 bits wide.
class NumberRules {
 public:
  NumberRules(const NumberRange& range, ValueKind kind);

  DisplayFormat format() const { return format_; }
  // That of the longer limit. It is 0 for a format that does not exist.
  size_t MaximumLength() const;
  bool IsDigit(char16_t character) const;

  std::u16string ToText(uint64_t number) const;
  std::optional<uint64_t> FromText(std::u16string_view text) const;

  // The entry rounded down to a step; nothing if it is no number of the range.
  std::optional<uint64_t> Accept(std::u16string_view entry) const;
  // A step that would pass the limit is not taken.
  uint64_t StepUp(uint64_t number) const;
  uint64_t StepDown(uint64_t number) const;

 private:
  bool IsLess(uint64_t a, uint64_t b) const;

  ValueKind kind_;
  DisplayFormat format_;
  uint64_t minimum_;
  uint64_t maximum_;
  uint64_t step_;
};

}  // namespace vorn::toolkit
