#include "post/text/text_drawing.h"

#include <algorithm>

#include "engine/strings/text_measure.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

constexpr char16_t kNarrowMarker = 0xFFF0;
constexpr char16_t kWideMarker = 0xFFF1;

constexpr uint8_t kFirstForegroundCode = 30;
constexpr uint8_t kFirstBackgroundCode = 40;
constexpr uint8_t kForegroundBits = 0x0F;
constexpr int kIntensityShift = 3;

// The colours in the order of the sequences' codes.
uint8_t ColorOfCode(uint8_t code, uint8_t first_code) {
  static constexpr std::array<uint8_t, 8> kColors = {
      EFI_BLACK, EFI_RED, EFI_GREEN, EFI_BROWN, EFI_BLUE, EFI_MAGENTA, EFI_CYAN, EFI_LIGHTGRAY};
  const size_t index = size_t{code} - first_code;
  return index < kColors.size() ? kColors[index] : kColors[0];
}

uint8_t ApplyColorEscape(const engine::ColorEscape& escape, uint8_t given) {
  int attribute = given;
  if (escape.background) {
    attribute = TextAttribute(given & kForegroundBits,
                              ColorOfCode(*escape.background, kFirstBackgroundCode));
  }
  if (escape.foreground) {
    attribute &= ~kForegroundBits;
    attribute |= ColorOfCode(*escape.foreground, kFirstForegroundCode);
  }
  if (escape.intensity) {
    attribute &= ~(1 << kIntensityShift);
    attribute |= *escape.intensity << kIntensityShift;
  }
  return static_cast<uint8_t>(attribute);
}

// How much of a stretch lies before the limit.
size_t ClipLength(size_t start, size_t length, size_t limit) {
  return start < limit ? std::min(length, limit - start) : 0;
}

}  // namespace

void DrawStringAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
  const size_t limit = ScreenRows() * ScreenColumns();
  if (row >= ScreenRows() || column >= limit || engine::GetStringCellWidth(text) == 0) return;

  size_t index = CellIndex(column, row);
  uint8_t current = attribute;
  const auto put = [&](char16_t character) {
    if (index >= limit) return;
    TextCell& cell = TextScreen().active[index++];
    cell.character = character;
    if (attribute != kKeepAttribute) cell.attribute = attribute;
    if (current != kKeepAttribute) cell.attribute = current;
  };

  while (!text.empty()) {
    if (const auto escape = engine::ParseColorEscape(text)) {
      current = ApplyColorEscape(*escape, attribute);
      text.remove_prefix(escape->length);
      continue;
    }
    const char16_t character = text.front();
    text.remove_prefix(1);
    if (character == kNarrowMarker || character == kWideMarker) continue;
    put(character);
    if (IsWideChar(character)) put(u' ');
  }
}

void DrawAlignedString(size_t start, size_t end, size_t row, TextAlignment alignment,
                       std::u16string_view text, uint8_t attribute) {
  const size_t width = engine::GetStringCellWidth(text);
  const size_t span = end > start ? end - start : 0;
  if (alignment == TextAlignment::kRight && width <= span) start = end - width;
  if (alignment == TextAlignment::kCenter) {
    if (width < span) start += (span - width) / 2;
    text = text.substr(0, GetCharsForWidth(text, span));
  }
  DrawStringAt(start, row, text, attribute);
}

void DrawWrappedText(CellRect area, std::u16string_view text, uint8_t attribute) {
  const std::vector<std::u16string> lines = WrapText(text, area.width);
  for (size_t i = 0; i < std::min(lines.size(), area.height); ++i) {
    DrawStringAt(area.column, area.row + i, lines[i], attribute);
  }
}

void FillRect(CellRect area, uint8_t attribute) {
  const size_t width = ClipLength(area.column, area.width, ScreenColumns() - 1);
  const size_t height = ClipLength(area.row, area.height, ScreenRows() - 1);
  if (width == 0) return;

  TextScreenState& screen = TextScreen();
  for (size_t row = area.row; row < area.row + height; ++row) {
    const size_t index = CellIndex(area.column, row);
    // A double-width glyph just left of the area would straddle its edge.
    if (area.column > 0 && IsWideChar(screen.shadow[index - 1].character)) {
      screen.active[index - 1].character = u' ';
    }
    std::fill_n(&screen.active[index], width, TextCell{.attribute = attribute});
  }
}

void DrawBox(CellRect area) {
  if (area.width < 2 || area.height == 0) return;
  const std::u16string edge(std::min(area.width, kMaxScreenColumns) - 2, u'─');
  DrawStringAt(area.column, area.row, u'┌' + edge + u'┐', kKeepAttribute);
  DrawStringAt(area.column, area.row + area.height - 1, u'└' + edge + u'┘', kKeepAttribute);
  for (size_t i = 1; i < std::min(area.height - 1, ScreenRows()); ++i) {
    DrawStringAt(area.column, area.row + i, u"│", kKeepAttribute);
    DrawStringAt(area.column + edge.size() + 1, area.row + i, u"│", kKeepAttribute);
  }
}

void DrawFrame(CellRect area, uint8_t attribute, FrameStyle style) {
  if (style.shadow) {
    FillRect({area.column + 2, area.row + 1, area.width, area.height},
             TextAttribute(EFI_BLACK, EFI_BLACK));
  }
  FillRect(area, attribute);
  if (style.box) DrawBox(area);
}

void PutCharAt(char16_t character, size_t cell_index) {
  TextScreenBuffer& cells = TextScreen().active;
  if (cell_index >= cells.size()) return;
  cells[cell_index] = {character, TextAttribute(EFI_WHITE, EFI_BLACK)};
}

}  // namespace vorn::post
