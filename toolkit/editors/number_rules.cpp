/*
 * Converts between the typed text and the 64-bit number of a numeric field, and holds that number
 * to a range and step. The limits are parsed once, in the constructor, and the methods are const.
 * Order is decided by IsLess, while distances are plain unsigned differences.
 */
#include "toolkit/editors/number_rules.h"

#include <algorithm>

#include "platform/base/text.h"

namespace vorn::toolkit {

NumberRules::NumberRules(const NumberRange& range, ValueKind kind)
    : kind_(kind),
      format_(range.format),
      minimum_(ReadNumberValue(range.minimum, kind).value_or(0)),
      maximum_(ReadNumberValue(range.maximum, kind).value_or(0)),
      step_(range.step) {}

size_t NumberRules::MaximumLength() const {
  return std::max(ToText(minimum_).size(), ToText(maximum_).size());
}

bool NumberRules::IsDigit(char16_t character) const {
  return format_ == DisplayFormat::kHexadecimal ? HexDigitValue(character).has_value()
                                                : vorn::IsDigit(character);
}

std::u16string NumberRules::ToText(uint64_t number) const {
  return ValueToText(number, kind_, format_).value_or(u"");
}

std::optional<uint64_t> NumberRules::FromText(std::u16string_view text) const {
  const Value number = TextToValue(text, kind_, format_);
  if (!HasValue(number) || text == u"-") return std::nullopt;
  return NumberOf(number);
}

std::optional<uint64_t> NumberRules::Accept(std::u16string_view entry) const {
  // Nothing at all stands for 0, but only where that is the minimum.
  if (entry.empty() && minimum_ != 0) return std::nullopt;
  const auto number = FromText(entry);
  if (!number || IsLess(*number, minimum_) || IsLess(maximum_, *number)) return std::nullopt;
  // The range check above makes the unsigned difference the true distance from the minimum, also
  // for negative numbers. With minimum 10 and step 5, 23 lies 13 above, the remainder is 3, and 20
  // results.
  return step_ == 0 ? *number : *number - (*number - minimum_) % step_;
}

uint64_t NumberRules::StepUp(uint64_t number) const {
  // Comparing the distance left avoids an overflowing sum: at 96, with maximum 100 and step 8, 96
  // stays.
  return IsLess(number, maximum_) && maximum_ - number >= step_ ? number + step_ : number;
}

uint64_t NumberRules::StepDown(uint64_t number) const {
  return IsLess(minimum_, number) && number - minimum_ >= step_ ? number - step_ : number;
}

bool NumberRules::IsLess(uint64_t a, uint64_t b) const {
  return IsSignedKind(kind_) ? static_cast<int64_t>(a) < static_cast<int64_t>(b) : a < b;
}

}  // namespace vorn::toolkit
