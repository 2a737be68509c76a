#include "post/text/popup.h"

#include <algorithm>

#include "engine/strings/text_measure.h"
#include "platform/base/text.h"
#include "post/core/key_actions.h"
#include "post/text/text_layout.h"
#include "post/text/text_screen.h"

namespace vorn::post {
namespace {

// Where a box that is too wide for the screen leaves room at its sides.
constexpr size_t kWideBoxMargin = 10;
constexpr size_t kPopupForeground = 13;  // Positions in the board's colour table.
constexpr size_t kPopupBackground = 14;
constexpr std::u16string_view kDots = u"...";
// A title or legend line cut to the box keeps room for its blanks, the frame and the dots.
constexpr size_t kCutReserve = 5;

size_t Half(size_t whole, size_t part) { return whole > part ? (whole - part) / 2 : 0; }

}  // namespace

uint8_t PopupAttribute() {
  const engine::ColorAttributes colors = RunColorAttributesHook();
  return colors[kPopupForeground] | colors[kPopupBackground];
}

size_t TextCells(std::u16string_view text) { return engine::GetStringCellWidth(text); }

std::u16string CutWithDots(std::u16string_view text, size_t cells) {
  if (TextCells(text) <= cells) return std::u16string(text);
  if (cells < kDots.size()) return std::u16string(text.substr(0, GetCharsForWidth(text, cells)));
  std::u16string cut(text.substr(0, GetCharsForWidth(text, cells - kDots.size())));
  return cut.append(kDots);
}

std::vector<std::u16string_view> LegendLines(std::u16string_view legend) {
  std::vector<std::u16string_view> lines;
  while (!legend.empty()) {
    const size_t end = legend.find(u'\n');
    std::u16string_view line = legend.substr(0, end);
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == legend.npos) break;
    legend.remove_prefix(end + 1);
  }
  return lines;
}

// The box keeps inside the screen, above its last row, whatever its content asks for. It is
// centred whole, its title and legend boxes included.
void Popup::Centre(size_t extra_above, size_t extra_below) {
  const size_t columns = ScreenColumns();
  const size_t rows = ScreenRows();
  if (area.width > columns) area.width = columns - kWideBoxMargin;
  const size_t room =
      rows - 1 > extra_above + extra_below ? rows - 1 - extra_above - extra_below : 1;
  area.height = std::min(area.height, room);
  area.row = Half(rows, extra_above + area.height + extra_below) + extra_above;
  area.column = Half(columns, area.width);
}

size_t Popup::TitleRows() const { return legend_mode && !title.empty() ? 2 : 0; }

size_t Popup::LegendRows() const {
  return legend_mode && !legend.empty() ? LegendLines(legend).size() + 1 : 0;
}

void Popup::Draw() {
  PlaceTextGrid();
  if (!legend_mode) {
    Centre(0, 0);
    DrawFrame(area, attribute, {.box = boxed, .shadow = true});
    if (!title.empty()) DrawPopupLine(title, area.row);
    return;
  }
  const size_t title_rows = TitleRows();
  const auto lines = LegendLines(legend);
  const size_t legend_rows = LegendRows();
  Centre(title_rows, legend_rows);
  FillRect({area.column, area.row - title_rows, area.width, title_rows + area.height + legend_rows},
           attribute);
  DrawLegendBoxes(title_rows, legend_rows);
  if (!title.empty()) DrawPopupLine(title, area.row - 1);
  const size_t inner = area.width > 2 ? area.width - 2 : 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t cells = area.width > kCutReserve ? area.width - kCutReserve + kDots.size() : 0;
    const std::u16string line =
        TextCells(lines[i]) > inner ? CutWithDots(lines[i], cells) : std::u16string(lines[i]);
    DrawStringAt(area.column + 1, area.row + area.height + i, line, kKeepAttribute);
  }
}

void Popup::DrawLegendBoxes(size_t title_rows, size_t legend_rows) const {
  if (area.width == 0) return;
  const size_t top = area.row - title_rows;
  if (title_rows != 0) DrawBox({area.column, top, area.width, title_rows + 1});
  if (legend_rows != 0)
    DrawBox({area.column, area.row + area.height - 1, area.width, legend_rows + 1});
  DrawBox({area.column, top, area.width, title_rows + area.height + legend_rows});
  // Where an inner box meets the outer one the line branches.
  for (const size_t row :
       {title_rows != 0 ? area.row : 0, legend_rows != 0 ? area.row + area.height - 1 : 0}) {
    if (row == 0) continue;
    DrawStringAt(area.column, row, u"\u251C", kKeepAttribute);
    DrawStringAt(area.column + area.width - 1, row, u"\u2524", kKeepAttribute);
  }
}

void Popup::DrawPopupLine(std::u16string_view text, size_t row) const {
  std::u16string shown =
      line_kind == PopupLineKind::kPlain ? std::u16string(text) : StripColorEscapes(text);
  if (line_kind == PopupLineKind::kEditable) {
    const size_t width = area.width > 3 ? area.width - 3 : 1;
    const size_t lines =
        std::max<size_t>(1, (shown.size() + area.width - 1) / std::max<size_t>(area.width, 1));
    DrawWrappedText({area.column + 2, row, width, lines}, shown, kKeepAttribute);
    return;
  }
  // The blank on each side of the line stays within the frame.
  const size_t room = area.width > 2 ? area.width - 2 : 0;
  if (TextCells(shown) > room) shown = CutWithDots(shown, room > 2 ? room - 2 : 0);
  DrawAlignedString(0, ScreenColumns(), row, TextAlignment::kCenter, u" " + shown + u" ",
                    kKeepAttribute);
}

}  // namespace vorn::post
