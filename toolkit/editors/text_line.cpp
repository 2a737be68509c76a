#include "toolkit/editors/text_line.h"

#include <algorithm>

#include "toolkit/core/shared_state.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kDescenderRoom = 4;

}  // namespace

TextLine::TextLine(CView& parent, VerticalAlign align, int32_t size)
    : element_(Create<CTextElement>(parent)), align_(align) {
  TextStyle& style = element_.style();
  style.font_size = ScaledY(size);
  style.vertical_align = VerticalAlign::kTop;
  style.multi_line = false;
  style.word_wrap = false;
}

void TextLine::Take(const Attribute& attribute) {
  switch (attribute.Id()) {
    case AttributeId::kTextAlign: align_ = attribute.As<VerticalAlign>(); break;
    case AttributeId::kTextX: view().SetX(attribute.AsInt()); break;
    case AttributeId::kTextRightInset: element_.style().right_inset = attribute.AsInt(); break;
    default: break;
  }
}

int32_t TextLine::LineHeight() const { return static_cast<int32_t>(element_.LineHeight()); }

void TextLine::Place(int32_t width, int32_t height) {
  const int32_t spare = std::max(height - LineHeight(), 0);
  int32_t y = 0;
  if (align_ == VerticalAlign::kMiddle) y = spare / 2;
  if (align_ == VerticalAlign::kBottom) y = spare;
  view().SetY(y);
  view().SetSize(std::max(width - view().GetX(), 0), LineHeight() + kDescenderRoom);
}

void TextLine::Show(std::u16string_view text) {
  if (text != element_.GetText()) element_.SetText(text);
}

void TextLine::ShowEndOf(std::u16string_view text) {
  const graphics::Paint paint = element_.MakePaint();
  const int32_t room = view().GetWidth() - element_.style().right_inset;
  if (room <= 0 || view().GetAutoWidth() || MeasureTextWidth(text, paint) <= room)
    return Show(text);

  size_t start = text.size();
  while (start > 0 && MeasureTextWidth(text.substr(start - 1), paint) <= room) --start;
  Show(text.substr(start));
}

}  // namespace vorn::toolkit
