#include "toolkit/text/color_escapes.h"

#include <optional>

#include "platform/base/text.h"

namespace vorn::toolkit {
namespace {

constexpr size_t kExaminedUnits = 8;

constexpr size_t kFirstColorCode = 30;
constexpr graphics::Color kTextColorTable[] = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF};

std::optional<graphics::Color> ColorOf(std::u16string_view parameters) {
  size_t number = 0;
  bool past_attribute = false;
  for (const char16_t unit : parameters.substr(0, kExaminedUnits)) {
    if (IsDigit(unit)) number = number * 10 + (unit - u'0');
    if (unit != u';') continue;
    if (past_attribute) {
      const size_t index = number - kFirstColorCode;
      return kTextColorTable[index < std::size(kTextColorTable) ? index : 0];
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
