#include "toolkit/text/tooltip.h"

#include "toolkit/core/shared_state.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kFontSize = 12;
constexpr int32_t kPadding = 3;
constexpr int32_t kFirstSide = 100;

}  // namespace

CTooltip::CTooltip(CView& parent) : CElement(parent), text_(Create<CTextElement>(view())) {
  view().SetAutoHeight(true);
  text_.style().font_size = ScaledY(kFontSize);
  text_.view().SetForeground(graphics::kBlack);
  text_.view().SetAutoHeight(true);
  view().SetSize(kFirstSide, kFirstSide);
  view().SetBackground(graphics::kWhite);
  view().SetVisible(false);
}

void CTooltip::SetText(std::u16string_view text) {
  text_.SetText(text);
  CView& inside = text_.view();
  view().SetSize(inside.GetWidth() + 2 * kPadding, inside.GetHeight() + 2 * kPadding);
  inside.MarkDirty();
}

void CTooltip::OnWidthChanged() { text_.view().SetWidth(view().GetWidth() - 2 * kPadding); }

void CTooltip::PlaceText() { text_.view().SetPosition({kPadding, kPadding}); }

}  // namespace vorn::toolkit
