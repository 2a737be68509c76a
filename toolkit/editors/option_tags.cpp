/*
 * Reads the tags at the head of an option by fixed character positions. Both forms keep their text
 * length in the same place, so they share TextAfterTag. The texts returned are views into the
 * option and must not outlive it.
 */
#include "toolkit/editors/option_tags.h"

#include "resources/theme/palette.h"

namespace vorn::toolkit {
namespace {

constexpr size_t kLengthAt = 4;
constexpr size_t kLengthDigits = 2;

// Any other character counts as 0.
uint32_t ReadUpperCaseHex(std::u16string_view digits) {
  uint32_t number = 0;
  for (const char16_t digit : digits) {
    const size_t value = std::u16string_view(u"0123456789ABCDEF").find(digit);
    // Each digit shifts the earlier ones up by four bits: "1A" gives 26, while "1a" gives 16.
    number = number << 4 | (value == digits.npos ? 0 : static_cast<uint32_t>(value));
  }
  return number;
}

std::u16string_view TextAfterTag(std::u16string_view option, size_t tag_size) {
  return option.substr(tag_size, ReadUpperCaseHex(option.substr(kLengthAt, kLengthDigits)));
}

}  // namespace

std::optional<ColorTag> ReadColorTag(std::u16string_view option) {
  constexpr size_t kTextColorAt = 7;
  constexpr size_t kBackgroundAt = 16;
  constexpr size_t kColorDigits = 8;
  constexpr size_t kSize = 25;
  // The size check must hold before the fixed positions are read, as substr throws past the end.
  // The text itself may be shorter than its stated length; the view then ends with the option.
  if (option.size() < kSize || !option.starts_with(u"[:C")) return std::nullopt;
  return ColorTag{.text = TextAfterTag(option, kSize),
                  .text_color = ReadUpperCaseHex(option.substr(kTextColorAt, kColorDigits)),
                  .background = ReadUpperCaseHex(option.substr(kBackgroundAt, kColorDigits))};
}

std::optional<StatusTag> ReadStatusTag(const OneOfList& list) {
  constexpr size_t kOptions = 3;
  constexpr size_t kKindAt = 2;
  constexpr size_t kColorAt = 7;
  constexpr size_t kSize = 13;
  constexpr size_t kLongestText = 128;
  if (list.options.size() != kOptions) return std::nullopt;

  const std::u16string_view option = list.options.back();
  // The size check also keeps the look at the closing bracket within the option.
  if (option.size() < kSize || !option.starts_with(u"[:") || option[kSize - 1] != u']') {
    return std::nullopt;
  }
  return StatusTag{.active = option[kKindAt] != u'N',
                   .text = TextAfterTag(option, kSize).substr(0, kLongestText),
                   .color = option[kColorAt] == u'R' ? theme::kEscapeRed : graphics::kWhite};
}

}  // namespace vorn::toolkit
