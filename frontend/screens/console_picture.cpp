#include "frontend/screens/console_picture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <tuple>

#include "graphics/canvas.h"
#include "graphics/typeface.h"
#include "resources/theme/palette.h"
#include "toolkit/text/font_table.h"

namespace vorn::frontend {
namespace {

using graphics::Color;
using graphics::IntRect;

constexpr int32_t kLargestText = 24;
constexpr int32_t kSmallestText = 10;
constexpr uint8_t kInkBits = 0x0F;
constexpr uint8_t kBackgroundBits = 0x07;
constexpr int kBackgroundShift = 4;
constexpr int32_t kLinesPerCell = 12;  // A frame's line is a twelfth of the cell's height.
constexpr int32_t kCursorLines = 2;    // The cursor is an underline this many frame lines thick.

graphics::Typeface& Monospace() { return toolkit::GuiFontTable().Find(toolkit::kSecondFont); }

// Characters that the monospace font lacks come from the regular one, where it has them.
graphics::Typeface& TypefaceFor(char16_t character) {
  graphics::Typeface& monospace = Monospace();
  if (monospace.HasGlyph(character)) return monospace;
  graphics::Typeface& regular = toolkit::GuiFontTable().Find(toolkit::kRegularFont);
  return regular.HasGlyph(character) ? regular : monospace;
}

CellSize CellsAt(int32_t text_size) {
  graphics::GlyphCache& glyphs = Monospace().GlyphsAt(text_size);
  const graphics::FontMetrics& metrics = glyphs.metrics();
  const auto advance = static_cast<float>(glyphs.GlyphOf(U'0').advance) / graphics::kFixedOne;
  return {static_cast<int32_t>(std::ceil(advance)),
          static_cast<int32_t>(std::ceil(metrics.descent - metrics.ascent + metrics.leading)),
          text_size};
}

struct CellColors {
  Color ink;
  Color paper;
};

// Ink of the paper's own colour stays unseen, as on the firmware's console.
CellColors ColorsOf(uint8_t attribute) {
  const uint8_t ink = attribute & kInkBits;
  const uint8_t paper = (attribute >> kBackgroundShift) & kBackgroundBits;
  const Color paper_color = theme::kConsoleBackgrounds[paper];
  return {ink == paper ? paper_color : theme::kConsoleInks[ink], paper_color};
}

Color Mix(Color over, Color under, uint8_t weight) {
  const auto channel = [&](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * weight + b * (graphics::kOpaqueAlpha - weight)) /
                                graphics::kOpaqueAlpha);
  };
  return graphics::MakeColor(graphics::kOpaqueAlpha,
                             channel(graphics::RedOf(over), graphics::RedOf(under)),
                             channel(graphics::GreenOf(over), graphics::GreenOf(under)),
                             channel(graphics::BlueOf(over), graphics::BlueOf(under)));
}

void FillRect(graphics::Bitmap& bitmap, IntRect area, Color color) {
  if (!area.Intersect(bitmap.bounds())) return;
  const graphics::Pixel pixel = graphics::Premultiply(color);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    std::span<graphics::Pixel> row = bitmap.Row(y);
    std::fill(row.begin() + area.left, row.begin() + area.right, pixel);
  }
}

// A frame character as the lines that leave its middle: none, single or double each way.
enum Line : uint8_t { kNone, kSingle, kDouble };
struct Arms {
  Line left = kNone;
  Line right = kNone;
  Line up = kNone;
  Line down = kNone;
};

std::optional<Arms> ArmsOf(char16_t c) {
  switch (c) {
    case u'\u2500': return Arms{kSingle, kSingle, kNone, kNone};
    case u'\u2502': return Arms{kNone, kNone, kSingle, kSingle};
    case u'\u250C': return Arms{kNone, kSingle, kNone, kSingle};
    case u'\u2510': return Arms{kSingle, kNone, kNone, kSingle};
    case u'\u2514': return Arms{kNone, kSingle, kSingle, kNone};
    case u'\u2518': return Arms{kSingle, kNone, kSingle, kNone};
    case u'\u251C': return Arms{kNone, kSingle, kSingle, kSingle};
    case u'\u2524': return Arms{kSingle, kNone, kSingle, kSingle};
    case u'\u252C': return Arms{kSingle, kSingle, kNone, kSingle};
    case u'\u2534': return Arms{kSingle, kSingle, kSingle, kNone};
    case u'\u253C': return Arms{kSingle, kSingle, kSingle, kSingle};
    case u'\u2550': return Arms{kDouble, kDouble, kNone, kNone};
    case u'\u2551': return Arms{kNone, kNone, kDouble, kDouble};
    case u'\u2552': return Arms{kNone, kDouble, kNone, kSingle};
    case u'\u2553': return Arms{kNone, kSingle, kNone, kDouble};
    case u'\u2554': return Arms{kNone, kDouble, kNone, kDouble};
    case u'\u2555': return Arms{kDouble, kNone, kNone, kSingle};
    case u'\u2556': return Arms{kSingle, kNone, kNone, kDouble};
    case u'\u2557': return Arms{kDouble, kNone, kNone, kDouble};
    case u'\u2558': return Arms{kNone, kDouble, kSingle, kNone};
    case u'\u2559': return Arms{kNone, kSingle, kDouble, kNone};
    case u'\u255A': return Arms{kNone, kDouble, kDouble, kNone};
    case u'\u255B': return Arms{kDouble, kNone, kSingle, kNone};
    case u'\u255C': return Arms{kSingle, kNone, kDouble, kNone};
    case u'\u255D': return Arms{kDouble, kNone, kDouble, kNone};
    case u'\u255E': return Arms{kNone, kDouble, kSingle, kSingle};
    case u'\u255F': return Arms{kNone, kSingle, kDouble, kDouble};
    case u'\u2560': return Arms{kNone, kDouble, kDouble, kDouble};
    case u'\u2561': return Arms{kDouble, kNone, kSingle, kSingle};
    case u'\u2562': return Arms{kSingle, kNone, kDouble, kDouble};
    case u'\u2563': return Arms{kDouble, kNone, kDouble, kDouble};
    case u'\u2564': return Arms{kDouble, kDouble, kNone, kSingle};
    case u'\u2565': return Arms{kSingle, kSingle, kNone, kDouble};
    case u'\u2566': return Arms{kDouble, kDouble, kNone, kDouble};
    case u'\u2567': return Arms{kDouble, kDouble, kSingle, kNone};
    case u'\u2568': return Arms{kSingle, kSingle, kDouble, kNone};
    case u'\u2569': return Arms{kDouble, kDouble, kDouble, kNone};
    case u'\u256A': return Arms{kDouble, kDouble, kSingle, kSingle};
    case u'\u256B': return Arms{kSingle, kSingle, kDouble, kDouble};
    case u'\u256C': return Arms{kDouble, kDouble, kDouble, kDouble};
    default: return std::nullopt;
  }
}

// Each arm runs from the far side of the crossing line to the cell's edge, so that arms meet.
void DrawArms(graphics::Bitmap& bitmap, const IntRect& cell, Arms arms, Color ink) {
  const int32_t thickness = std::max(1, cell.height() / kLinesPerCell);
  const int32_t gap = thickness + 1;  // From the middle to each line of a double one.
  const int32_t single[] = {0};
  const int32_t doubled[] = {-gap, gap};
  const int32_t middle_x = cell.left + (cell.width() - thickness) / 2;
  const int32_t middle_y = cell.top + (cell.height() - thickness) / 2;
  // The lines' places across an arm, from its middle; a single line uses the first.
  const auto offsets = [&](Line line) {
    return line == kDouble ? std::span<const int32_t>(doubled) : std::span<const int32_t>(single);
  };
  const auto reach = [&](Line across) { return across == kDouble ? gap + thickness : thickness; };
  const Line across_horizontal = std::max(arms.up, arms.down);
  const Line across_vertical = std::max(arms.left, arms.right);
  for (const int32_t dy : offsets(std::max(arms.left, arms.right))) {
    const int32_t top = middle_y + dy;
    if (arms.left != kNone)
      FillRect(bitmap, {cell.left, top, middle_x + reach(across_horizontal), top + thickness}, ink);
    if (arms.right != kNone)
      FillRect(bitmap,
               {middle_x - reach(across_horizontal) + thickness, top, cell.right, top + thickness},
               ink);
  }
  for (const int32_t dx : offsets(std::max(arms.up, arms.down))) {
    const int32_t left = middle_x + dx;
    if (arms.up != kNone)
      FillRect(bitmap, {left, cell.top, left + thickness, middle_y + reach(across_vertical)}, ink);
    if (arms.down != kNone)
      FillRect(bitmap,
               {left, middle_y - reach(across_vertical) + thickness, left + thickness, cell.bottom},
               ink);
  }
}

constexpr char16_t kUpperHalf = u'\u2580';
constexpr char16_t kLowerHalf = u'\u2584';
constexpr char16_t kFullBlock = u'\u2588';
constexpr char16_t kLeftHalf = u'\u258C';
constexpr char16_t kRightHalf = u'\u2590';
constexpr char16_t kLightShade = u'\u2591';
constexpr char16_t kDarkShade = u'\u2593';
constexpr char16_t kLastBlock = u'\u259F';
constexpr uint8_t kShadeStep = 0x40;  // Light, medium and dark shades: a quarter more each.

bool DrawBlock(graphics::Bitmap& bitmap, const IntRect& cell, char16_t c, CellColors colors) {
  if (c < kUpperHalf || c > kLastBlock) return false;
  const int32_t middle_x = cell.left + cell.width() / 2;
  const int32_t middle_y = cell.top + cell.height() / 2;
  IntRect area = cell;
  Color ink = colors.ink;
  if (c == kUpperHalf) {
    area.bottom = middle_y;
  } else if (c == kLowerHalf) {
    area.top = middle_y;
  } else if (c == kLeftHalf) {
    area.right = middle_x;
  } else if (c == kRightHalf) {
    area.left = middle_x;
  } else if (c >= kLightShade && c <= kDarkShade) {
    ink = Mix(colors.ink, colors.paper, static_cast<uint8_t>((c - kLightShade + 1) * kShadeStep));
  } else if (c != kFullBlock) {
    ink = Mix(colors.ink, colors.paper, 2 * kShadeStep);
  }
  FillRect(bitmap, area, ink);
  return true;
}

// The firmware's pointers left and right, where the font has only their like.
char16_t Substitute(char16_t c) {
  constexpr char16_t kRightPointer = u'\u25BA', kRightTriangle = u'\u25B6';
  constexpr char16_t kLeftPointer = u'\u25C4', kLeftTriangle = u'\u25C0';
  if (c == kRightPointer && !TypefaceFor(c).HasGlyph(c)) return kRightTriangle;
  if (c == kLeftPointer && !TypefaceFor(c).HasGlyph(c)) return kLeftTriangle;
  return c;
}

void DrawCharacter(graphics::Canvas& canvas, const IntRect& cell, char16_t c, Color ink,
                   int32_t text_size) {
  c = Substitute(c);
  graphics::Typeface& typeface = TypefaceFor(c);
  graphics::GlyphCache& glyphs = typeface.GlyphsAt(text_size);
  const auto advance = static_cast<float>(glyphs.GlyphOf(c).advance) / graphics::kFixedOne;
  // A glyph wider than its cell, as an ideograph is, starts at the cell and runs on.
  const float left = advance > cell.width()
                         ? static_cast<float>(cell.left)
                         : static_cast<float>(cell.left) + (cell.width() - advance) / 2;
  const float baseline =
      static_cast<float>(cell.top) - Monospace().GlyphsAt(text_size).metrics().ascent;
  canvas.DrawText(std::u16string_view(&c, 1), {left, baseline},
                  {.color = ink, .typeface = &typeface, .text_size = text_size});
}

}  // namespace

std::optional<CellSize> FitCells(size_t columns, size_t rows, int32_t room_width,
                                 int32_t room_height) {
  if (columns == 0 || rows == 0) return std::nullopt;
  for (int32_t size = kLargestText; size >= kSmallestText; --size) {
    const CellSize cells = CellsAt(size);
    if (cells.width * static_cast<int64_t>(columns) <= room_width &&
        cells.height * static_cast<int64_t>(rows) <= room_height)
      return cells;
  }
  return std::nullopt;
}

Result<ConsolePicture> ConsolePicture::Make(ConsoleGrid& grid, CellSize cells) {
  auto bitmap = TRY(graphics::Bitmap::Allocate(cells.width * static_cast<int32_t>(grid.columns()),
                                               cells.height * static_cast<int32_t>(grid.rows())));
  bitmap.set_opaque(true);
  ConsolePicture picture(std::move(bitmap), cells);
  std::ignore = grid.TakeChangedRows();
  for (size_t row = 0; row < grid.rows(); ++row) picture.DrawRow(grid, row);
  return picture;
}

bool ConsolePicture::Update(ConsoleGrid& grid) {
  const std::vector<bool> changed = grid.TakeChangedRows();
  bool any = false;
  for (size_t row = 0; row < changed.size(); ++row) {
    if (!changed[row]) continue;
    DrawRow(grid, row);
    any = true;
  }
  return any;
}

// Papers first, then the characters, which may reach into the next cell.
void ConsolePicture::DrawRow(const ConsoleGrid& grid, size_t row) {
  const auto cell_at = [&](size_t column) {
    return IntRect::FromSize(static_cast<int32_t>(column) * cells_.width,
                             static_cast<int32_t>(row) * cells_.height, cells_.width,
                             cells_.height);
  };
  for (size_t column = 0; column < grid.columns(); ++column)
    FillRect(bitmap_, cell_at(column), ColorsOf(grid.At(column, row).attribute).paper);

  graphics::Canvas canvas(bitmap_);
  canvas.ClipRect({0, static_cast<float>(row) * cells_.height, static_cast<float>(bitmap_.width()),
                   static_cast<float>(row + 1) * cells_.height});
  for (size_t column = 0; column < grid.columns(); ++column) {
    const ConsoleCell& cell = grid.At(column, row);
    if (cell.character == u' ') continue;
    const CellColors colors = ColorsOf(cell.attribute);
    const IntRect area = cell_at(column);
    if (const std::optional<Arms> arms = ArmsOf(cell.character)) {
      DrawArms(bitmap_, area, *arms, colors.ink);
    } else if (!DrawBlock(bitmap_, area, cell.character, colors)) {
      DrawCharacter(canvas, area, cell.character, colors.ink, cells_.text_size);
    }
  }
  if (grid.cursor_visible() && grid.cursor_row() == row) {
    const IntRect cell = cell_at(grid.cursor_column());
    const int32_t thickness = kCursorLines * std::max(1, cells_.height / kLinesPerCell);
    FillRect(bitmap_, {cell.left, cell.bottom - thickness, cell.right, cell.bottom},
             ColorsOf(grid.At(grid.cursor_column(), row).attribute).ink);
  }
}

}  // namespace vorn::frontend
