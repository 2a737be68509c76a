/*
 * Fits a view to its text and paints the text in it. SetText stores the text, lets FitView size
 * the view where that is automatic, and marks the view dirty; Paint later lays the text out again
 * in the view's final box. Both work on the shared layout_, so PrepareLayout must bring in the
 * current style and colour before it is measured or drawn.
 */
#include "toolkit/text/text_element.h"

#include <algorithm>

#include "toolkit/text/font_table.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kExtraHeight = 4;
constexpr int32_t kShadowInset = 2;

}  // namespace

CTextElement::CTextElement(CView& parent) : CElement(parent) { view().SetDrawsContent(true); }

void CTextElement::SetText(std::u16string_view text) {
  // Only empty after empty is skipped. Setting the same text again fits the view anew, since the
  // style may have changed.
  if (text.empty() && text_.empty()) return;
  text_ = text;
  layout_.SetLayoutText(text_);
  FitView();
  view().MarkDirty();
}

void CTextElement::Refresh() {
  if (text_.empty()) return;
  FitView();
  view().MarkDirty();
}

graphics::Paint CTextElement::MakePaint() const {
  graphics::Paint paint{.color = view().GetForeground(),
                        .typeface = &GuiFontTable().Find(style_.font_key)};
  // A size of zero or less leaves the paint's default size in force.
  if (style_.font_size > 0) paint.text_size = style_.font_size;
  return paint;
}

int32_t CTextElement::MeasureWidth() const {
  return MeasureTextWidth(layout_.text.plain, MakePaint());
}

float CTextElement::LineHeight() const {
  return TextLayout{
      .paint = MakePaint(), .line_spacing = style_.line_spacing, .line_gap = style_.line_gap}
      .LineHeight();
}

void CTextElement::PrepareLayout() {
  layout_.paint = MakePaint();
  layout_.line_spacing = style_.line_spacing;
  layout_.line_gap = style_.line_gap;
}

void CTextElement::FitView() {
  CView& own = view();
  const bool both = own.GetAutoSize();
  const int32_t shadow = own.HasShadow() ? 2 * style_.shadow_size : 0;
  if (both || own.GetAutoHeight()) {
    PrepareLayout();
    layout_.vertical_placement = VerticalPlacement::kBottom;
    // AutoSize measures against the parent's width, because the view's own is still to be found
    // from the text.
    layout_.box = BoxWithin(own.GetParent() ? *own.GetParent() : own);
    if (!both) {
      layout_.wrap_mode = ChosenWrapMode();
      // As wide as the box that Paint draws in: with the margins left in, fewer lines would be
      // counted than are drawn, and the last would fall below the view.
      layout_.box.right = BoxWithin(own).right;
    }
    // One line at the default style is 18 * 1 + 4 = 22 high, so without margins the view becomes
    // 26, or 34 with the default shadow of 4 on both sides.
    own.SetHeight(static_cast<int32_t>(TextHeight(layout_)) + 2 * style_.margin_y + kExtraHeight +
                  shadow);
  }
  // With AutoHeight the width stays as it is, even if AutoWidth is set as well: the lines were
  // just wrapped to it.
  if (both || (own.GetAutoWidth() && !own.GetAutoHeight())) {
    own.SetWidth(FittedWidth() + 2 * style_.margin_x - style_.right_inset + shadow);
  }
}

int32_t CTextElement::FittedWidth() const {
  const int32_t width = MeasureWidth();
  const CView* parent = view().GetParent();
  if (!style_.ellipsis || !parent) return width;
  // As far from the parent's right edge as from its left.
  const int32_t room = parent->GetWidth() - 2 * std::max(view().GetX(), 0) - 2 * style_.margin_x;
  // In a parent 300 wide, at x 20 with a margin of 5, the room is 300 - 40 - 10 = 250: a text of
  // 400 is held to 250 and one of 180 keeps its width.
  return std::clamp(room, 0, width);
}

float CTextElement::TextHeight(const TextLayout& layout) const {
  return style_.ellipsis ? layout.LineHeight() : layout.MeasureTextHeight();
}

WrapMode CTextElement::ChosenWrapMode() const {
  // By characters, since a line of words would end at the last blank that fits. The ellipsis
  // overrides multi_line and word_wrap.
  if (style_.ellipsis) return WrapMode::kOneLineOfCharacters;
  if (style_.multi_line) return style_.word_wrap ? WrapMode::kWords : WrapMode::kCharacters;
  return style_.word_wrap ? WrapMode::kOneLineOfWords : WrapMode::kOneLineOfCharacters;
}

// left_offset moves the box without narrowing it; the margins and right_inset take from its size.
graphics::Rect CTextElement::BoxWithin(const CView& area) const {
  return graphics::Rect::FromSize(style_.left_offset + style_.margin_x, style_.margin_y,
                                  area.GetWidth() - 2 * style_.margin_x - style_.right_inset,
                                  area.GetHeight() - 2 * style_.margin_y);
}

void CTextElement::AlignVertically(TextLayout& layout) const {
  graphics::Rect& box = layout.box;
  switch (style_.vertical_align) {
    case VerticalAlign::kTop: layout.vertical_placement = VerticalPlacement::kTop; break;
    // For one line of 40 in a box of 100, the top moves down by 30, and the bottom placement then
    // uses up the other 30 of free height: the text runs from 60 to 100.
    case VerticalAlign::kMiddle:
      layout.vertical_placement = VerticalPlacement::kBottom;
      box.top += (box.height() - TextHeight(layout)) / 2;
      break;
    case VerticalAlign::kBottom: box.top = box.bottom - TextHeight(layout); break;
  }
}

void CTextElement::Paint(graphics::Canvas& canvas) {
  if (text_.empty()) return;
  PrepareLayout();
  layout_.box = BoxWithin(view());
  // The shadow goes first so that the text lies over it, and before the blur and the alignment
  // below change layout_.
  if (view().HasShadow()) PaintShadow(canvas);

  // The blur stays in layout_ only until the next PrepareLayout, which puts in a new paint.
  if (style_.blur_enabled) layout_.paint.blur = {style_.blur_radius, view().GetShadowStyle()};
  layout_.wrap_mode = ChosenWrapMode();
  AlignVertically(layout_);

  AlignHorizontally(layout_.box);
  if (IsCut(layout_.box)) {
    // A copy is cut, because layout_ must keep the whole text for MeasureWidth and the next Paint.
    TextLayout cut = layout_;
    cut.text.plain = CutToBox(layout_.box);
    std::erase_if(cut.text.changes, [&](const ColorChange& change) {
      return change.position >= cut.text.plain.size();
    });
    return cut.DrawTextLines(canvas);
  }
  layout_.DrawTextLines(canvas);
}

std::u16string CTextElement::ShownText() {
  PrepareLayout();
  graphics::Rect box = BoxWithin(view());
  // Must come before the cut, as in Paint: moving the left edge changes the width that the text is
  // cut to.
  AlignHorizontally(box);
  return IsCut(box) ? CutToBox(box) : layout_.text.plain;
}

// Only the left edge moves, reckoned from the view's full width and not from the margins. A text
// of 80 in a view of 200 starts at 60 when centred and at 120 when flush right; one wider than the
// view starts left of it.
void CTextElement::AlignHorizontally(graphics::Rect& box) const {
  const int32_t width = view().GetWidth();
  if (style_.horizontal_align == HorizontalAlign::kCenter) {
    const int32_t middle = width / 2;
    box.left = static_cast<float>(middle) - static_cast<float>(MeasureWidth()) / 2;
  } else if (style_.horizontal_align == HorizontalAlign::kRight) {
    box.left = static_cast<float>(width - MeasureWidth());
  }
}

bool CTextElement::IsCut(const graphics::Rect& box) const {
  return style_.ellipsis && static_cast<float>(MeasureWidth()) > box.width();
}

std::u16string CTextElement::CutToBox(const graphics::Rect& box) const {
  return style_.cut_in_middle
             ? CutMiddleWithEllipsis(layout_.text.plain, layout_.paint, box.width())
             : CutWithEllipsis(layout_.text.plain, layout_.paint, box.width());
}

void CTextElement::PaintShadow(graphics::Canvas& canvas) const {
  // The default size of 4 gives 2: the shadow lies two pixels right and down, blurred by a radius
  // of 2.
  const int32_t distance = style_.shadow_size - kShadowInset;
  TextLayout shadow = layout_;
  shadow.paint.color = style_.shadow_color;
  shadow.paint.blur = {.radius = distance};
  shadow.box = shadow.box.Offset(static_cast<float>(distance), static_cast<float>(distance));
  shadow.wrap_mode = style_.multi_line ? WrapMode::kWords : WrapMode::kOneLineOfWords;
  // AlignVertically sets no placement for kBottom, so the one that came with the copy is replaced
  // first.
  shadow.vertical_placement = VerticalPlacement::kTop;
  AlignVertically(shadow);
  shadow.DrawTextLines(canvas);
}

}  // namespace vorn::toolkit
