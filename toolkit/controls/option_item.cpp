/*
 * Turns a label into a row that runs a delegate when it is clicked or activated. Both item types
 * go through COptionItem::Activate; the clickable one installs a delegate that reports kCommitted
 * and adds Enter as a trigger.
 */
#include "toolkit/controls/option_item.h"

#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kRightInset = 10;

}  // namespace

COptionItem::COptionItem(CView& parent, int32_t width) : CLabel(parent) {
  view().SetWidth(width);
  view().SetDrawsContent(false);
  view().SetFocusable(true);
  text_element().style().right_inset = kRightInset;
  text_element().view().SetForeground(graphics::kWhite);
}

void COptionItem::ApplyAttributes(AttributeList attributes) {
  CLabel::ApplyAttributes(attributes);
  text_element().view().SetAutoHeight(true);
  if (const CView* parent = view().GetParent()) text_element().view().SetWidth(parent->GetWidth());
}

void COptionItem::Activate() {
  // The delegate may remove this item, so its view is held until the call has returned.
  const KeepAlive keep(&view());
  if (const auto delegate = delegate_) delegate();  // A copy, for it may replace itself.
}

void COptionItem::OnClick(const PointerEvent& /*event*/) {
  if (IsEnabled()) Activate();
}

void COptionItem::OnFocusIn() {
  MarkFocused(true);
  UpdateStateStyle();
}

CClickableOptionItem::CClickableOptionItem(CView& parent) : COptionItem(parent, parent.GetWidth()) {
  SetDelegate([this] { ReportIfClickable({EventCode::kCommitted}); });
}

bool CClickableOptionItem::OnKey(KeyAction action) {
  // Tab is left unhandled here and does not reach the base control's OnKey.
  return action != KeyAction::kTab && ActivateOnEnter(action);
}

void CClickableOptionItem::OnFocusIn() {
  // Passes over COptionItem::OnFocusIn, which lends only the look, for this item takes the real
  // focus.
  CControl::OnFocusIn();
  UpdateStateStyle();
}

}  // namespace vorn::toolkit
