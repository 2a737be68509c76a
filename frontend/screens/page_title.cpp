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
  return toolkit::CutWithEllipsis(page, paint, static_cast<float>(width));
}

toolkit::CControl& MakePageTitle(toolkit::CView& parent) {
  return toolkit::Create<CPageTitle>(parent);
}

}  // namespace vorn::frontend
