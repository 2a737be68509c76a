/*
 * Holds what all widgets share: it spreads an attribute list over the style and the view, tracks
 * state, focus and pointer, and passes events out. Events for the owner go through Report to the
 * callback, while focus, pointer and navigation news climbs the view tree as messages. The look is
 * worked out from the state flags whenever it is asked for, and colours follow only when
 * UpdateStateStyle runs. One animation per control serves the scrolling of content.
 */
#include "toolkit/controls/control.h"

#include "resources/theme/art.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

constexpr CStyledElement::Frame kControlFrame = {
    .fill = 0, .border = 0, .corner_radius = 0, .margin = 3};

constexpr AnimationTiming kScrollTiming = {.duration = std::chrono::milliseconds(100),
                                           .easing = EaseCubicIn};

std::optional<ViewMessage> NavigationMessage(KeyAction action) {
  switch (action) {
    case KeyAction::kLeft: return ViewMessage::kLeft;
    case KeyAction::kRight: return ViewMessage::kRight;
    case KeyAction::kUp: return ViewMessage::kUp;
    case KeyAction::kDown: return ViewMessage::kDown;
    case KeyAction::kPageUp: return ViewMessage::kPageUp;
    case KeyAction::kPageDown: return ViewMessage::kPageDown;
    case KeyAction::kTab: return ViewMessage::kTab;
    case KeyAction::kHome: return ViewMessage::kHome;
    case KeyAction::kEnd: return ViewMessage::kEnd;
    default: return std::nullopt;
  }
}

// Where the content has to be for the item to lie at that edge of the container.
Position ScrollTarget(const CView& content, const CView& item, const CView& container,
                      int32_t offset, ScrollAxis axis, ScrollEdge edge) {
  const graphics::IntRect from = item.GetBounds();
  // The container shrinks by the offset, and the content moves by the gap between the like edges.
  // With a container from 0 to 200, an offset of 10 and an item from 250 to 280, the end edge
  // gives 190 - 280 = -90 and the start edge 10 - 250 = -240, each added to the content's
  // position. Both bounds must be in the same coordinates.
  const graphics::IntRect to = container.GetBounds().Grown(-offset);
  const bool to_start = edge == ScrollEdge::kStart;
  Position target = content.GetPosition();
  if (axis == ScrollAxis::kVertical) {
    target.y += to_start ? to.top - from.top : to.bottom - from.bottom;
  } else {
    target.x += to_start ? to.left - from.left : to.right - from.right;
  }
  return target;
}

}  // namespace

CControl::CControl(CView& parent)
    : CStyledElement(parent, Position(), kControlFrame),
      slide_(view(), kScrollTiming, {.step = [this](double eased) {
               // The reference is weak, for the content may be gone before the slide ends.
               if (slid_view_)
                 slid_view_->SetPosition(Interpolate(slide_start_, slide_end_, eased));
             }}) {
  view().SetPointerEnabled(true);
  view().SetBorder(false);
  view().SetFill(false);
}

// A click often rebuilds the page, and then no OnLeave follows.
CControl::~CControl() { RestoreCursor(); }

void CControl::ApplyAttributes(AttributeList attributes) {
  style_.ForgetFiles();
  for (const Attribute& attribute : attributes) {
    style_.Take(attribute);
    if (const ControlImageRef* face = style_.TakeFace(attribute)) face->LoadInto(view());
    ApplyToView(attribute);
  }
}

void CControl::ApplyToView(const Attribute& attribute) {
  using enum AttributeId;
  // SetFrame takes the whole shape, so a single attribute changes one field of a copy and leaves
  // the others as they were.
  Frame shape = frame();
  switch (attribute.Id()) {
    case kX: view().SetX(attribute.AsInt()); break;
    case kY: view().SetY(attribute.AsInt()); break;
    case kWidth: view().SetWidth(attribute.AsInt()); break;
    case kHeight: view().SetHeight(attribute.AsInt()); break;
    case kTextColor: view().SetForeground(attribute.AsColor()); break;
    case kBackground: view().SetBackground(attribute.AsColor()); break;
    // The inner frame is also moved by the margin: a margin of 8 puts it at x = 8.
    case kMarginX:
      view().SetMarginX(attribute.AsInt());
      inner_frame().SetMarginX(attribute.AsInt());
      inner_frame().SetX(attribute.AsInt());
      break;
    case kMarginY:
      view().SetMarginY(attribute.AsInt());
      inner_frame().SetMarginY(attribute.AsInt());
      inner_frame().SetY(attribute.AsInt());
      break;
    case kAlpha: view().SetAlpha(attribute.As<uint8_t>()); break;
    case kAutoHeight: view().SetAutoHeight(attribute.AsFlag()); break;
    case kAutoWidth: view().SetAutoWidth(attribute.AsFlag()); break;
    case kAutoSize: view().SetAutoSize(attribute.AsFlag()); break;
    case kFocusable: view().SetFocusable(attribute.AsFlag()); break;
    case kTrackActive: view().SetTrackActive(attribute.AsFlag()); break;
    case kKeyForward: view().SetKeyForward(attribute.AsFlag()); break;
    case kFill: view().SetFill(attribute.AsFlag()); break;
    case kBorder: view().SetBorder(attribute.AsFlag()); break;
    case kShadow: view().SetShadow(attribute.AsFlag()); break;
    case kCornerRadius:
      shape.corner_radius = attribute.AsInt();
      SetFrame(shape);
      break;
    case kFrameMargin:
      shape.margin = attribute.AsInt();
      SetFrame(shape);
      break;
    default: break;
  }
}

void CControl::ApplyFont(CTextElement& text) const {
  if (style_.font) text.style().font_key = *style_.font;
  // A size of 0 means that the style has none, and the text keeps its own.
  if (style_.text_size != 0) text.style().font_size = style_.text_size;
  text.view().MarkDirty();
}

void CControl::AdoptViewBackground() {
  // In any other look the view may be wearing that state's colour, which would then be kept as the
  // normal one.
  const bool at_rest = GetLook() == Look::kNormal && !dimmed_ && !view().IsActive();
  if (at_rest && !style_.background.normal) style_.background.normal = view().GetBackground();
}

Look CControl::GetLook() const {
  // Greyed wins over pointer and focus, so a control greyed under the pointer shows no hover.
  if (state_ == ControlState::kGreyed) return Look::kGreyed;
  if (pointer_over_) return focused_ ? Look::kHoverFocused : Look::kHover;
  return focused_ ? Look::kFocused : Look::kNormal;
}

void CControl::UpdateStateStyle() {
  SetFrameColors(style_.frame[GetLook()], style_.fill[GetLook()]);
}

// A greyed control stays visible but can't take the focus. Neither the colours nor the focus
// groups are told here, so UpdateStateStyle and RegisterFocus have to follow.
void CControl::SetState(ControlState state) {
  state_ = state;
  view().SetVisible(state != ControlState::kHidden);
  view().SetFocusEnabled(state == ControlState::kNormal);
}

void CControl::SetDimmed(bool dimmed) {
  dimmed_ = dimmed;
  UpdateStateStyle();
}

void CControl::RegisterFocus() {
  if (view().IsFocusable()) App().AddToFocusGroups(view(), IsEnabled());
}

ControlEvent CControl::Report(ControlEvent event) {
  // Without a callback, or once the view has expired, the event comes back unchanged. The owner
  // isn't checked here and may be null; ReportIfClickable rules that out through IsClickable.
  if (!callback_ || view().expired()) return event;
  const KeepAlive keep(&view());
  const ControlCallback callback = callback_;  // It may replace itself.
  callback(owner_, event);
  return event;
}

void CControl::ReportIfClickable(ControlEvent event) {
  if (IsClickable()) Report(std::move(event));
}

void CControl::AnimateScrollTo(CView& content, const CView& item, const CView& container,
                               int32_t offset, ScrollAxis axis, ScrollEdge edge) {
  // There is one slide per control: a new call replaces the content and both ends, and starts from
  // where the content lies now. The end is worked out once, so later moves of the item or the
  // container aren't followed.
  slid_view_ = &content;
  slide_start_ = content.GetPosition();
  slide_end_ = ScrollTarget(content, item, container, offset, axis, edge);
  slide_.Start();
}

void CControl::ScrollTo(CView& content, const CView& item, const CView& container, int32_t offset,
                        ScrollEdge edge) {
  slide_.Stop();  // Its next step would undo the jump.
  content.SetY(ScrollTarget(content, item, container, offset, ScrollAxis::kVertical, edge).y);
}

void CControl::FinishScroll() {
  // With no slide running, slide_end_ may be left from an earlier one, and setting it would undo
  // any move made since.
  if (!slide_.IsRunning()) return;
  slide_.Stop();
  if (slid_view_) slid_view_->SetPosition(slide_end_);
}

void CControl::OnHover(const PointerEvent& /*event*/) {
  // Repeated hover events while the pointer stays over the control send no further message.
  if (pointer_over_) return;
  pointer_over_ = true;
  view().SendMessageToAncestor(ViewMessage::kPointerEntered);
  if (!IsClickable()) return;
  // The reference is kept as the mark that this control changed the cursor; RestoreCursor acts
  // only on it.
  hand_cursor_ = CRenderManager::GetInstance().GetCursorView();
  if (hand_cursor_) hand_cursor_->SetImageByResource(kGuiImageSet, theme::art::kHandCursor);
}

void CControl::OnLeave(const PointerEvent& /*event*/) {
  pointer_over_ = false;
  view().SendMessageToAncestor(ViewMessage::kPointerLeft);
  RestoreCursor();
}

void CControl::RestoreCursor() {
  if (hand_cursor_) hand_cursor_->SetImageByResource(kGuiImageSet, theme::art::kArrowCursor);
  // Once cleared, a second call, such as the destructor's after OnLeave, can't reset a cursor that
  // another control has changed meanwhile.
  hand_cursor_ = nullptr;
}

bool CControl::OnKey(KeyAction action) {
  const std::optional<ViewMessage> message = NavigationMessage(action);
  if (message) view().SendMessageToAncestor(*message);
  // A navigation key counts as handled whether or not an ancestor acts on it; other keys return
  // false.
  return message.has_value();
}

void CControl::OnFocusIn() {
  // The flag and the shared view are set before the message goes out, so an ancestor that handles
  // it finds them up to date.
  focused_ = true;
  Shared().last_focused_view = &view();
  view().SendMessageToAncestor(ViewMessage::kFocusGained);
}

void CControl::OnFocusOut() {
  focused_ = false;
  view().SendMessageToAncestor(ViewMessage::kFocusLost);
}

void CControl::OnMessage(ViewMessage message) {
  // Only these three go further up from inner controls; navigation and pointer messages end here
  // unless a derived class handles them.
  if (message == ViewMessage::kShowFocusedItem || message == ViewMessage::kFocusGained ||
      message == ViewMessage::kFocusLost) {
    view().SendMessageToAncestor(message);
  }
}

}  // namespace vorn::toolkit
