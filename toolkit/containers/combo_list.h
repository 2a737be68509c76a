// A group of items, usually a setting's prompt and value, on a bar that lights up while one of them
// has the focus or the pointer.
#pragma once

#include "toolkit/containers/container.h"

namespace vorn::toolkit {

// AttributeId::kRowMode: which keys go round among the items. The others are passed up.
enum class RowMode : uint32_t {
  kPlain = 0,
  kArrowsAndTab = 1,
  kArrows = 2,
  kArrowsFromBottomRight = 3,  // The items are laid out from there.
};

class CComboList final : public CFramedContainer {
 public:
  explicit CComboList(CView& parent);

  const CView& highlight_bar() const { return bar_; }

  void ApplyAttributes(AttributeList attributes) override;

  bool OnKey(KeyAction /*action*/) override { return false; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(ViewMessage message) override;

 private:
  void PlaceBar();
  void GoRoundOrPassUp(ViewMessage message, bool goes_round, Direction direction);
  void OnFocusEntered();
  void OnFocusLeft();
  void Highlight(graphics::Color color);
  void ClearHighlight();

  CView& bar_;
  CDateTimeLayout& layout_;
  RowMode mode_ = RowMode::kPlain;
  bool focus_inside_ = false;
};

}  // namespace vorn::toolkit
