/*
 * Splits a text into its plain characters and a list of colour changes, each placed where it takes
 * effect in the plain text. An escape is removed even if it sets no colour.
 */
#include "toolkit/text/color_escapes.h"

#include <optional>

#include "platform/base/text.h"
#include "resources/theme/palette.h"

namespace vorn::toolkit {
namespace {

constexpr size_t kExaminedUnits = 8;

constexpr size_t kFirstColorCode = 30;

std::optional<graphics::Color> ColorOf(std::u16string_view parameters) {
  size_t number = 0;
  bool past_attribute = false;
  // In "1;31;40m" the first semicolon discards the 1 and the second ends the 31, which gives index
  // 1.
  for (const char16_t unit : parameters.substr(0, kExaminedUnits)) {
    if (IsDigit(unit)) number = number * 10 + (unit - u'0');
    if (unit != u';') continue;
    if (past_attribute) {
      // A code below 30 wraps round to a huge index and so falls back to the first ink, as one
      // beyond the table does.
      const size_t index = number - kFirstColorCode;
      return theme::kEscapeInks[index < std::size(theme::kEscapeInks) ? index : 0];
    }
    past_attribute = true;
    number = 0;
  }
  return std::nullopt;
}

}  // namespace

ColoredText ParseColorEscapes(std::u16string_view text) {
  ColoredText parsed;
  parsed.plain.reserve(text.size());
  while (!text.empty()) {
    const auto escape = LeadingColorEscape(text);
    if (!escape) {
      parsed.plain += text.front();
    } else if (const auto color = ColorOf(escape->parameters)) {
      parsed.changes.push_back({parsed.plain.size(), *color});
    }
    text.remove_prefix(escape ? escape->length : 1);
  }
  return parsed;
}

}  // namespace vorn::toolkit
