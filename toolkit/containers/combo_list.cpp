#include "toolkit/containers/combo_list.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kBarInset = 3;  // Above and below.

}  // namespace

CComboList::CComboList(CView& parent)
    : CFramedContainer(parent),
      bar_(inner_frame().AddChild()),
      layout_(content().MakeLayout<CDateTimeLayout>()) {
  bar_.SendToBack();
  inner_frame().SetClip(false);  // A drop-down's list hangs out of its row.
}

void CComboList::ApplyAttributes(AttributeList attributes) {
  CFramedContainer::ApplyAttributes(attributes);
  if (const Attribute* mode = FindAttribute(attributes, AttributeId::kRowMode)) {
    mode_ = mode->As<RowMode>();
  }
  layout_.metrics = GetGridMetrics();
  layout_.start_corner = mode_ == RowMode::kArrowsFromBottomRight
                             ? CDateTimeLayout::Corner::kBottomRight
                             : CDateTimeLayout::Corner::kTopLeft;
  RelayoutAndFit(layout_);
  PlaceBar();
}

void CComboList::OnWidthChanged() {
  CFramedContainer::OnWidthChanged();
  PlaceBar();
}

void CComboList::OnHeightChanged() {
  CFramedContainer::OnHeightChanged();
  PlaceBar();
}

void CComboList::PlaceBar() {
  const CView& frame = inner_frame();
  MoveAlong(Axis::kVertical, bar_, frame.GetY() + kBarInset);
  ResizeAlong(Axis::kHorizontal, bar_, frame.GetWidth());
  ResizeAlong(Axis::kVertical, bar_, std::max(frame.GetHeight() - 2 * kBarInset, 0));
}

void CComboList::OnMessage(ViewMessage message) {
  const ByLook<graphics::Color>& colors = style().background;
  const bool has_arrows = mode_ != RowMode::kPlain;
  switch (message) {
    case ViewMessage::kLayoutChanged: RestoreSiblingOrder(); break;
    case ViewMessage::kLeft: GoRoundOrPassUp(message, has_arrows, Direction::kBackward); break;
    case ViewMessage::kRight: GoRoundOrPassUp(message, has_arrows, Direction::kForward); break;
    case ViewMessage::kTab:
      GoRoundOrPassUp(message, mode_ == RowMode::kArrowsAndTab, Direction::kForward);
      break;
    case ViewMessage::kFocusGained: OnFocusEntered(); break;
    case ViewMessage::kFocusLost: OnFocusLeft(); break;
    case ViewMessage::kPointerEntered:
      Highlight(!focus_inside_ && colors.hover ? colors.hover : colors.focused);
      break;
    case ViewMessage::kPointerLeft:
      if (!focus_inside_) ClearHighlight();
      break;
    default: PassUp(message); break;
  }
}

void CComboList::GoRoundOrPassUp(ViewMessage message, bool goes_round, Direction direction) {
  if (goes_round) {
    FocusNeighborOrWrap(direction);
  } else {
    PassUp(message);
  }
}

// The owner hears last: it may well move the focus on.
void CComboList::OnFocusEntered() {
  focus_inside_ = true;
  Highlight(style().background.focused);
  NoteFocusGained();
  Report({EventCode::kRowFocus});
}

void CComboList::OnFocusLeft() {
  focus_inside_ = false;
  ClearHighlight();
  PassUp(ViewMessage::kFocusLost);
  Report({EventCode::kRowFocus, kRowFocusLeft});
}

void CComboList::Highlight(graphics::Color color) {
  if (!style().face.focused.ShowOn(view())) ApplyBackground(bar_, color);
}

void CComboList::ClearHighlight() {
  if (style().face.focused.IsGiven()) view().SetImageOn(false);
  ReplaceBackground(bar_, graphics::kTransparent);
}

}  // namespace vorn::toolkit
