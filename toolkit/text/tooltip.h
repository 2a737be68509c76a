// The desktop's help bubble. Whoever shows it gives it its place and width, and then its text.
#pragma once

#include "toolkit/text/text_element.h"

namespace vorn::toolkit {

// `ControllerAs<CTooltip>(CRenderManager::GetInstance().GetTooltipView())` finds it.
class CTooltip final : public CElement {
 public:
  static constexpr ClassInfo kClassInfo{u"CTooltip"};

  explicit CTooltip(CView& parent);

  // The box takes the height that the text needs.
  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return text_.GetText(); }

  bool IsKindOf(const ClassInfo& info) const override { return &info == &kClassInfo; }
  void OnXChanged() override { PlaceText(); }
  void OnYChanged() override { PlaceText(); }
  void OnWidthChanged() override;

 private:
  void PlaceText();

  CTextElement& text_;
};

}  // namespace vorn::toolkit
