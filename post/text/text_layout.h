// Fitting texts into character cells.
#pragma once

#include <string>
#include <vector>

namespace vorn::post {

bool IsWideChar(char16_t character);

// How many of the text's first characters fit into that many cells.
size_t GetCharsForWidth(std::u16string_view text, size_t cells);

// The text up to its first line break, and what that break was.
struct TextLine {
  std::u16string_view text;
  std::u16string_view ending;  // LF, CR, CR LF, or empty at the text's end.

  size_t size() const { return text.size() + ending.size(); }
};
TextLine FirstLine(std::u16string_view text);

// Breaks at line ends, and at blanks where it can. A colour sequence that is in force at a break is
// repeated at the start of the next line.
std::vector<std::u16string> WrapText(std::u16string_view text, size_t width);

}  // namespace vorn::post
