#include "frontend/screens/page_title.h"

#include "toolkit/controls/label.h"
#include "toolkit/text/text_element.h"
#include "toolkit/text/text_layout.h"

namespace vorn::frontend {
namespace {

constexpr std::u16string_view kEllipsis = u"...";

bool Fits(std::u16string_view text, const graphics::Paint& paint, int32_t width) {
  return toolkit::MeasureTextWidth(text, paint) <= width;
}

// The longest start of the text that fits with the ellipsis after it.
std::u16string CutEnd(std::u16string_view text, const graphics::Paint& paint, int32_t width) {
  size_t length = text.size();
  std::u16string cut;
  do {
    cut = std::u16string(text.substr(0, length));
    while (!cut.empty() && cut.back() == u' ') cut.pop_back();
    cut += kEllipsis;
  } while (!Fits(cut, paint, width) && length-- > 0);
  return cut;
}

class CPageTitle final : public toolkit::CLabel {
 public:
  explicit CPageTitle(toolkit::CView& parent) : CLabel(parent) {
    text_element().style().multi_line = false;
  }

  void SetValue(toolkit::Value value) override {
    if (const auto* path = std::get_if<std::u16string>(&value)) {
      const toolkit::CTextElement& text = text_element();
      const int32_t room = text.view().GetWidth() - text.style().right_inset -
                           2 * text.style().margin_x - text.style().left_offset;
      if (room > 0) value = FitPagePath(*path, text.MakePaint(), room);
    }
    CLabel::SetValue(std::move(value));
  }
};

}  // namespace

std::u16string FitPagePath(std::u16string_view path, const graphics::Paint& paint, int32_t width) {
  if (Fits(path, paint, width)) return std::u16string(path);
  for (size_t at = path.find(kPageTitleSeparator); at != std::u16string_view::npos;
       at = path.find(kPageTitleSeparator, at + kPageTitleSeparator.size())) {
    std::u16string shorter(kEllipsis);
    shorter += path.substr(at);
    if (Fits(shorter, paint, width)) return shorter;
  }
  const size_t last = path.rfind(kPageTitleSeparator);
  const std::u16string_view page =
      last == std::u16string_view::npos ? path : path.substr(last + kPageTitleSeparator.size());
  return CutEnd(page, paint, width);
}

toolkit::CControl& MakePageTitle(toolkit::CView& parent) {
  return toolkit::Create<CPageTitle>(parent);
}

}  // namespace vorn::frontend
