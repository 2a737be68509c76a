/*
 * Measures, breaks, cuts and draws text, with WidthWalk underneath all the measuring. The counting
 * functions tell how much of a text goes on one line; MeasureTextHeight and DrawTextLines both
 * step through the text by LineLength, so with kWords or kCharacters and the same box they break
 * it at the same places. Lengths and positions are in UTF-16 units, and widths are summed in fixed
 * point and only reduced to whole pixels at the end. The ellipsis functions measure each shortened
 * candidate as a whole.
 */
#include "toolkit/text/text_layout.h"

#include "graphics/typeface.h"
#include "platform/hardware/profile.h"

namespace vorn::toolkit {
namespace {

using graphics::Fixed;
using graphics::kFixedOne;

// Control characters count as blanks too, line feed and tab among them, but not zero.
constexpr bool IsBlank(char32_t character) { return character >= 1 && character <= U' '; }

// The two halves of a character beyond the first plane.
constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The clamp comes first because converting a float beyond the integer's range is undefined; a very
// wide box is treated as 2^24 pixels.
Fixed ToFixed(float pixels) {
  constexpr float kWidest = 1 << 24;
  return static_cast<Fixed>(std::clamp(pixels, -kWidest, kWidest) * kFixedOne);
}

// Adds up a run's advances character by character, each corrected for what hinting did to the gap
// before it.
class WidthWalk {
 public:
  WidthWalk(std::u16string_view text, const graphics::Paint& paint)
      : glyphs_(graphics::GlyphsOf(paint)), rest_(text), length_(text.size()) {}

  bool AtEnd() const { return rest_.empty(); }
  size_t position() const { return length_ - rest_.size(); }
  Fixed width() const { return width_; }

  char32_t Advance() {
    constexpr int kDeltaBits = 6;
    constexpr int32_t kHalfPixel = 1 << (kDeltaBits - 1);
    const char32_t character = graphics::TakeCodePoint(rest_);
    const graphics::Glyph& glyph = glyphs_.GlyphOf(character);
    // The gap is this glyph's left delta less the right delta of the one before, and the exchange
    // leaves this glyph's own for the next step. Deltas are in 64ths of a pixel and are rounded to
    // whole pixels: 40 gives (40 + 32) >> 6 = 1, 20 gives 0 and -40 gives -1.
    const int32_t drift = glyph.left_delta - std::exchange(right_delta_, glyph.right_delta);
    width_ += glyph.advance + ((drift + kHalfPixel) >> kDeltaBits) * kFixedOne;
    return character;
  }

 private:
  graphics::GlyphCache& glyphs_;
  std::u16string_view rest_;
  size_t length_;
  Fixed width_ = 0;
  int32_t right_delta_ = 0;
};

// Past the blanks that follow, but no further than a line feed.
size_t EndOfBlanks(std::u16string_view text, size_t position) {
  // From the first blank of "a  \n\nb" this ends after the first line feed, at 4. The second feed
  // is left to make an empty line of its own.
  while (position < text.size() && IsBlank(text[position])) {
    if (text[position++] == u'\n') break;
  }
  return position;
}

// At least one character is counted for a text that is not empty, even in a box narrower than that
// character. The loops that step by this length rely on it to come to an end.
size_t LineLength(const TextLayout& layout, std::u16string_view rest, bool by_character) {
  const auto count = by_character ? CountFittingChars : CountWrappedLineChars;
  return count(rest, layout.paint, layout.box.width());
}

// Draws lines in the text's order, and keeps up with its colour changes.
class LinePainter {
 public:
  LinePainter(graphics::Canvas& canvas, const TextLayout& layout)
      : canvas_(canvas), layout_(layout), paint_(layout.paint), changes_(layout.text.changes) {}

  void Draw(size_t start, size_t end, float baseline) {
    const std::u16string_view text = layout_.text.plain;
    float pen = layout_.box.left;
    while (start < end) {
      // Changes are used up as they are reached, so calls must come with rising starts. Of several
      // at one position the last wins.
      for (; !changes_.empty() && changes_[0].position <= start; changes_ = changes_.subspan(1)) {
        paint_.color = changes_[0].color;
      }
      // With one change at 2, a line "abcdef" is drawn as "ab" and then "cdef" in the new colour.
      const size_t run_end = changes_.empty() ? end : std::min(end, changes_[0].position);
      for (std::u16string_view run = text.substr(start, run_end - start); !run.empty();) {
        // Each character on a whole pixel, as measured alone: the corrections between glyphs
        // that a measured run includes are left out.
        const std::u16string_view rest = run;
        graphics::TakeCodePoint(run);
        // What TakeCodePoint took off the front: one unit, or two for a surrogate pair.
        const std::u16string_view character = rest.substr(0, rest.size() - run.size());
        canvas_.DrawText(character, {pen, baseline}, paint_);
        pen += static_cast<float>(MeasureTextWidth(character, paint_));
      }
      start = run_end;
    }
  }

 private:
  graphics::Canvas& canvas_;
  const TextLayout& layout_;
  graphics::Paint paint_;
  std::span<const ColorChange> changes_;
};

float FirstLineTop(const TextLayout& layout) {
  if (layout.vertical_placement == VerticalPlacement::kTop) return layout.box.top;
  const float text_height =
      layout.wrap_mode == WrapMode::kWords ? layout.MeasureTextHeight() : layout.LineHeight();
  // Negative when the text is higher than the box, which then starts it above the box's top. With
  // a box of 100 and a text of 40, the centred text starts 30 down and the bottom one 60.
  const float free_height = layout.box.height() - text_height;
  const bool centered = layout.vertical_placement == VerticalPlacement::kCenter;
  return layout.box.top + (centered ? free_height / 2 : free_height);
}

}  // namespace

int32_t MeasureTextWidth(std::u16string_view text, const graphics::Paint& paint) {
  const hardware::ProfileScope profile(hardware::ProfileStep::kTextShaping);
  WidthWalk walk(text, paint);
  while (!walk.AtEnd()) walk.Advance();
  // The fraction of a pixel is dropped, and only once, after the whole sum.
  return static_cast<int32_t>(walk.width() / kFixedOne);
}

size_t CountFittingChars(std::u16string_view text, const graphics::Paint& paint, float width) {
  const hardware::ProfileScope profile(hardware::ProfileStep::kTextShaping);
  const Fixed limit = ToFixed(width);
  WidthWalk walk(text, paint);
  while (!walk.AtEnd()) {
    walk.Advance();
    // The character that reaches the limit is counted as well: with advances of 10 and a width of
    // 25 the result is 3, not 2.
    if (walk.width() >= limit) break;
  }
  return walk.position();
}

// With 10 pixels a character and a width of 60, "ab cd ef" gives 6: the second blank ends exactly
// on the limit and still fits, the e goes over, and the line ends at the last word start.
size_t CountWrappedLineChars(std::u16string_view text, const graphics::Paint& paint, float width) {
  const hardware::ProfileScope profile(hardware::ProfileStep::kTextShaping);
  const Fixed limit = ToFixed(width);
  WidthWalk walk(text, paint);
  size_t word_start = 0;
  while (!walk.AtEnd()) {
    const size_t start = walk.position();
    const char32_t character = walk.Advance();
    if (IsBlank(character)) {
      // Blanks at the edge go with the line they follow, so the next line begins with a word.
      if (walk.width() > limit || character == U'\n') return EndOfBlanks(text, start);
      word_start = walk.position();
    } else if (walk.width() > limit) {
      if (word_start > 0) return word_start;
      // A word longer than the line is broken before the character that went over. If that is the
      // very first one, it is taken all the same, so the caller moves on.
      return start > 0 ? start : walk.position();
    }
  }
  return text.size();
}

std::u16string CutWithEllipsis(std::u16string_view text, const graphics::Paint& paint,
                               float width) {
  constexpr std::u16string_view kEllipsis = u"...";
  if (static_cast<float>(MeasureTextWidth(text, paint)) <= width) return std::u16string(text);
  const float room = width - static_cast<float>(MeasureTextWidth(kEllipsis, paint));
  // Counted up to the character that reaches the room, so one fewer fits.
  size_t length = room > 0 ? CountFittingChars(text, paint, room) : 0;
  std::u16string cut;
  do {
    cut = std::u16string(text.substr(0, length));
    while (!cut.empty() && cut.back() == u' ') cut.pop_back();
    // The blanks before the cut are gone by now, so the dots follow the last word directly. The
    // result is measured again because the cut was only an estimate, and a character is given up
    // until it fits. The last try has length 0, and its bare dots are returned even if they are
    // too wide.
    cut += kEllipsis;
  } while (static_cast<float>(MeasureTextWidth(cut, paint)) > width && length-- > 0);
  return cut;
}

std::u16string CutMiddleWithEllipsis(std::u16string_view text, const graphics::Paint& paint,
                                     float width) {
  constexpr std::u16string_view kEllipsis = u"...";
  if (static_cast<float>(MeasureTextWidth(text, paint)) <= width) return std::u16string(text);
  // `kept` characters of the text around the ellipsis. The end, where names that begin alike tell
  // themselves apart, takes two thirds of them.
  const auto cut = [&](size_t kept) {
    // Rounded up for the start: of 7 kept characters 3 stand before the dots and 4 after, and a
    // single one stands before.
    size_t head = (kept + 2) / 3;
    size_t tail = text.size() - (kept - (kept + 2) / 3);
    // A surrogate pair stays whole, or goes.
    if (head > 0 && IsHighSurrogate(text[head - 1])) --head;
    if (tail < text.size() && IsLowSurrogate(text[tail])) ++tail;
    std::u16string start(text.substr(0, head));
    while (!start.empty() && start.back() == u' ') start.pop_back();
    std::u16string_view end = text.substr(tail);
    while (!end.empty() && end.front() == u' ') end.remove_prefix(1);
    return start + std::u16string(kEllipsis) + std::u16string(end);
  };
  const auto fits = [&](size_t kept) {
    return static_cast<float>(MeasureTextWidth(cut(kept), paint)) <= width;
  };
  // A long name is searched by halves: each try measures the whole cut.
  size_t low = 0;
  size_t high = text.size() - 1;
  // The dots alone are too wide, so this ends in CutWithEllipsis, which returns them bare.
  if (!fits(low)) return CutWithEllipsis(text, paint, width);
  while (low < high) {
    // Rounded up so that low moves when only two counts are left: between 4 and 5 it tries 5,
    // where rounding down would try 4 for ever. low is a count already known to fit, so the cut
    // returned below fits too.
    const size_t middle = low + (high - low + 1) / 2;
    fits(middle) ? low = middle : high = middle - 1;
  }
  return cut(low);
}

float TextLayout::LineHeight() const {
  return static_cast<float>(paint.text_size) * line_spacing + line_gap;
}

float TextLayout::MeasureTextHeight() const {
  const hardware::ProfileScope profile(hardware::ProfileStep::kTextShaping);
  if (box.width() <= 0) return 0;
  std::u16string_view rest = text.plain;
  int32_t lines = 0;
  // The body runs once even for an empty text, which is therefore one line high.
  do {
    rest.remove_prefix(LineLength(*this, rest, wrap_mode == WrapMode::kCharacters));
    ++lines;
  } while (!rest.empty());
  return static_cast<float>(lines) * LineHeight();
}

void TextLayout::DrawTextLines(graphics::Canvas& canvas) const {
  const hardware::ProfileScope profile(hardware::ProfileStep::kTextShaping);
  const std::u16string_view plain = text.plain;
  if (box.width() <= 0 || plain.empty()) return;
  const bool by_character =
      wrap_mode == WrapMode::kCharacters || wrap_mode == WrapMode::kOneLineOfCharacters;
  const bool one_line =
      wrap_mode == WrapMode::kOneLineOfWords || wrap_mode == WrapMode::kOneLineOfCharacters;

  const graphics::FontMetrics metrics = graphics::GlyphsOf(paint).metrics();
  LinePainter painter(canvas, *this);
  float top = FirstLineTop(*this);
  size_t start = 0;
  do {
    const size_t end = start + LineLength(*this, plain.substr(start), by_character);
    const float baseline = top - metrics.ascent;
    // A line that ends above the canvas is not drawn, but start and top still move on. Its colour
    // changes are not lost: the next Draw catches up with them.
    if (baseline + metrics.descent + metrics.leading > 0) painter.Draw(start, end, baseline);
    start = end;
    // A line is drawn if its top lies above the bottom of the box, even if the rest of it reaches
    // below. The first is not tested against the bottom at all.
    top += LineHeight();
  } while (!one_line && start < plain.size() && top < box.bottom);
}

}  // namespace vorn::toolkit
