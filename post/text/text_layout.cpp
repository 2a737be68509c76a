#include "post/text/text_layout.h"

#include <algorithm>
#include <utility>

#include "engine/strings/text_measure.h"

namespace vorn::post {
namespace {

constexpr std::u16string_view kEscapeStart = u"\x1B[";

size_t CellWidth(char16_t character) { return engine::GetStringCellWidth({&character, 1}); }

// Cuts the next line off a paragraph. It takes at least one character, however small the width.
std::u16string_view TakeLine(std::u16string_view& paragraph, size_t width) {
  size_t length = std::max<size_t>(GetCharsForWidth(paragraph, width), 1);
  if (length >= paragraph.size()) return std::exchange(paragraph, {});

  size_t next = length;
  const size_t blank = paragraph.substr(0, length).rfind(u' ');
  if (blank != paragraph.npos && blank > 0) {
    length = blank;
    next = blank + 1;
  }
  return std::exchange(paragraph, paragraph.substr(next)).substr(0, length);
}

// Keeps the line's last complete colour sequence, if it has one.
void RememberColorEscape(std::u16string_view line, std::u16string_view& color) {
  for (size_t at = line.find(kEscapeStart); at != line.npos; at = line.find(kEscapeStart, at + 1)) {
    if (const auto escape = engine::ParseColorEscape(line.substr(at))) {
      color = line.substr(at, escape->length);
    }
  }
}

}  // namespace

bool IsWideChar(char16_t character) { return CellWidth(character) == 2; }

size_t GetCharsForWidth(std::u16string_view text, size_t cells) {
  size_t used = 0;
  for (size_t count = 0; count < text.size(); ++count) {
    used += CellWidth(text[count]);
    if (used > cells) return count;
  }
  return text.size();
}

TextLine FirstLine(std::u16string_view text) {
  const size_t end = std::min(text.find_first_of(u"\r\n"), text.size());
  const std::u16string_view rest = text.substr(end);
  return {text.substr(0, end), rest.substr(0, rest.starts_with(u"\r\n") ? 2 : 1)};
}

std::vector<std::u16string> WrapText(std::u16string_view text, size_t width) {
  std::vector<std::u16string> lines;
  std::u16string_view color;
  do {
    const TextLine first = FirstLine(text);
    text.remove_prefix(first.size());
    std::u16string_view paragraph = first.text;
    do {
      const std::u16string_view line = TakeLine(paragraph, width);
      lines.emplace_back(line.starts_with(kEscapeStart) ? u"" : color).append(line);
      RememberColorEscape(line, color);
    } while (!paragraph.empty());
  } while (!text.empty());
  return lines;
}

}  // namespace vorn::post
