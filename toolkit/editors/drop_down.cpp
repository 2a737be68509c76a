#include "toolkit/editors/drop_down.h"

#include <algorithm>

#include "toolkit/core/application.h"
#include "toolkit/core/shared_state.h"

namespace vorn::toolkit {
namespace {

// Between the control and its list, which keeps further off when it opens above.
constexpr int32_t kListGap = 2;
constexpr int32_t kListGapAbove = 6;

bool IsForTheList(AttributeId id) {
  using enum AttributeId;
  return id == kFont || id == kTextSize || id == kGreyedTextColor || id == kCornerRadius ||
         id == kFrameMargin || (id >= kListTextColor && id <= kOptionHoverFocusedBackground) ||
         (id >= kListFrameColor && id <= kLinePadding);
}

// The nearest view above that has a controller. The view may be null.
CView* EnclosingElement(const CView* view) {
  CView* above = view ? view->GetParent() : nullptr;
  while (above && !above->GetController()) above = above->GetParent();
  return above;
}

}  // namespace

CDropDown::CDropDown(CView& parent)
    : CReactiveControl(parent),
      label_(inner_frame(), VerticalAlign::kMiddle),
      button_(Create<CButton>(inner_frame())),
      list_(Create<COptionList>(view())),
      plain_{.text = style().text} {
  inner_frame().SetClip(false);
  view().SetFill(true);
  view().SetBorder(true);
  view().SetShadow(true);
  SetFrameColors(graphics::kWhite, 0);
  label_.view().SetForeground(style().text.normal);
  // A choice too long for the box ends in an ellipsis short of the arrow, as a row's title does.
  label_.element().style().ellipsis = true;

  button_.SetOwner(this);
  button_.SetCallback([this](ControlOwner*, ControlEvent& event) {
    if (event.code == EventCode::kCommitted) Toggle();
  });
  list_.SetOwner(this);
  list_.SetCallback([this](ControlOwner*, ControlEvent& event) { OnListEvent(event); });
  list_.view().SetVisible(false);
  list_.view().SetPointerEnabled(false);
}

CDropDown::~CDropDown() {
  if (open_) Shared().value_refresh_enabled = true;
}

void CDropDown::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  std::vector<Attribute> for_list;
  for (const Attribute& attribute : attributes) {
    label_.Take(attribute);
    if (IsForTheList(attribute.Id())) for_list.push_back(attribute);
    switch (attribute.Id()) {
      case AttributeId::kFlipAbove: flip_above_ = attribute.AsFlag(); break;
      case AttributeId::kButtonHeight: button_.view().SetHeight(attribute.AsInt()); break;
      case AttributeId::kButtonWidth: button_.view().SetWidth(attribute.AsInt()); break;
      default: break;
    }
  }
  list_.ApplyAttributes(for_list);
  ApplyFont(label_.element());
  ApplyBackground(label_.view(), style().background.normal);
  PlaceParts();
  if (!status_mode_) plain_ = {style().text, view().HasBorder(), view().HasShadow()};
  UpdateStateStyle();
}

void CDropDown::PlaceParts() {
  const CView& own = view();
  CView& button = button_.view();
  const int32_t room = own.GetWidth() - button.GetWidth();
  label_.Place(room - 6 * own.GetMarginX(), own.GetHeight() - 2 * own.GetMarginY());
  button.SetPosition(
      {room - 3 * own.GetMarginX(), (own.GetHeight() - button.GetHeight()) / 2 - own.GetMarginY()});
}

void CDropDown::OnWidthChanged() {
  CControl::OnWidthChanged();
  PlaceParts();
}

void CDropDown::OnHeightChanged() {
  CControl::OnHeightChanged();
  PlaceParts();
}

void CDropDown::BindData(BoundData data) {
  CControl::BindData(std::move(data));
  list_is_stale_ = true;
  if (open_) FillList();
}

void CDropDown::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  list_is_stale_ = true;
  if (open_) FillList();

  const auto* list = std::get_if<OneOfList>(&GetBoundData());
  const int16_t index =
      GetValueKind() == ValueKind::kOneOf ? static_cast<int16_t>(NumberOf(GetValue())) : 0;
  if (!list || index < 0 || static_cast<size_t>(index) >= list->options.size()) return;
  ShowChoice(*list, static_cast<size_t>(index));
  UpdateStateStyle();
}

void CDropDown::ShowChoice(const OneOfList& list, size_t index) {
  constexpr size_t kOptionsWithStatus = 3;
  const std::u16string& option = list.options[index];
  if (option.empty()) return;

  const bool may_have_status =
      GetValueKind() == ValueKind::kOneOf && list.options.size() == kOptionsWithStatus;
  const auto status = may_have_status ? ReadStatusTag(list) : std::nullopt;
  if (status && status->active) return ShowStatus(*status);
  if (may_have_status || status_mode_) SetStatusMode(false);

  std::u16string_view text = list.fixed_text ? *list.fixed_text : option;
  if (const auto tag = ReadColorTag(option)) {
    text = tag->text;
    if (text.empty()) return;
    ControlStyle& look = style();
    look.text.normal = look.text.focused = tag->text_color;
    look.text.hover = look.text.hover_focused = tag->text_color;
    look.fill.normal = look.fill.focused = look.fill.hover_focused = tag->background;
  }
  if (!text.empty()) label_.Show(text);
}

void CDropDown::ShowStatus(const StatusTag& status) {
  SetStatusMode(true);
  ByLook<graphics::Color>& text = style().text;
  text.normal = text.focused = text.hover = text.hover_focused = status.color;
  label_.Show(status.text);
}

void CDropDown::SetStatusMode(bool on) {
  if (!on) style().text = plain_.text;
  if (std::exchange(status_mode_, on) == on) return;
  view().SetBorder(plain_.border && !on);
  view().SetShadow(plain_.shadow && !on);
  UpdateButtonState();
}

void CDropDown::UpdateButtonState() {
  button_.SetState(status_mode_ ? ControlState::kHidden : GetState());
  button_.view().SetFocusEnabled(false);  // The arrow keys must not look for it.
}

void CDropDown::SetState(ControlState state) {
  if (state != ControlState::kNormal) Close();
  CReactiveControl::SetState(state);
  UpdateButtonState();
}

// A look for which no text colour is given yields to the next.
Look CDropDown::LookWithColors() const {
  const ByLook<graphics::Color>& text = style().text;
  if (GetState() == ControlState::kGreyed && text.greyed) return Look::kGreyed;
  if (IsPointerOver() && text.hover) return IsFocused() ? Look::kHoverFocused : Look::kHover;
  return IsFocused() && text.focused ? Look::kFocused : Look::kNormal;
}

void CDropDown::UpdateStateStyle() {
  const Look look = LookWithColors();
  const ControlStyle& own = style();
  const bool lacks_color = look == Look::kHoverFocused && !own.text.hover_focused;
  ApplyForeground(label_.view(), lacks_color ? own.text.hover : own.text[look]);
  SetFrameColors(own.frame[look], own.fill[look]);

  // The button never has the focus itself.
  ByLook<ControlImageRef>& face = button_.style().face;
  face = own.face;
  if (IsFocused() && face.focused.IsGiven()) face.normal = face.focused;
  button_.UpdateStateStyle();
}

void CDropDown::OnReleaseElsewhere(const PointerEvent& event) {
  const bool on_a_part =
      event.hit && (event.hit == &button_.view() || event.hit->IsInside(list_.view()));
  if (!on_a_part) Close();
}

void CDropDown::OnClick(const PointerEvent& /*event*/) {
  if (IsEnabled()) Toggle();
}

bool CDropDown::OnKey(KeyAction action) {
  using enum KeyAction;
  if (open_) {
    if (action != kLeft && action != kRight) return list_.view().OnKey(action);
    Close();
    return true;
  }
  if (!IsEnabled()) return CControl::OnKey(action);
  if (action == kPlus || action == kMinus) {
    FillList();
    return list_.view().OnKey(action);
  }
  if (action != kEnter) return CControl::OnKey(action);
  Open();
  return true;
}

void CDropDown::OnFocusOut() {
  CReactiveControl::OnFocusOut();
  Close();
}

// A page has many drop-downs and few are ever opened, so their options are not made in advance.
void CDropDown::FillList() {
  if (list_.view().GetWidth() != view().GetWidth()) list_.view().SetWidth(view().GetWidth());
  if (!std::exchange(list_is_stale_, false)) return;
  list_.BindData(GetBoundData());
  list_.SetValueKind(GetValueKind());
  list_.SetValue(GetValue());
}

void CDropDown::Toggle() {
  if (open_) return Close();
  if (!IsFocused()) App().SetFocus(&view());
  if (!view().expired()) Open();
}

void CDropDown::Open() {
  FillList();
  open_ = true;
  Shared().value_refresh_enabled = false;
  PlaceList();
  list_.view().SetVisible(true);
  list_.view().SetPointerEnabled(true);
  list_.SetFocusable(true);
  list_.ShowChoice();

  // The list must lie over the neighbours of the control and over those of its row.
  list_.view().BringToFront();
  view().BringToFront();
  if (CView* row = EnclosingElement(&view())) row->BringToFront();
}

void CDropDown::PlaceList() {
  const int32_t gap = ScaledY(kListGap);
  const int32_t height = list_.view().GetHeight();
  int32_t y = view().GetHeight() + gap;

  if (const CView* container = EnclosingElement(EnclosingElement(&view()));
      container && flip_above_) {
    const CView* clip = view().GetClippingAncestor();
    const graphics::IntRect in_sight = (clip ? clip : container)->GetBounds();
    const int32_t bottom = std::min(container->GetBounds().bottom, in_sight.bottom);
    // With too little room on either side, it covers the control rather than lose options.
    if (view().GetAbsY() + y + height > bottom) {
      y = std::min(std::max(-ScaledY(kListGapAbove) - height, in_sight.top - view().GetAbsY()), y);
    }
  }
  list_.view().SetPosition({0, y});
}

void CDropDown::Close() {
  if (!std::exchange(open_, false)) return;
  Shared().value_refresh_enabled = true;
  list_.HideHighlight();
  list_.view().SetVisible(false);
  list_.view().SetPointerEnabled(false);
  list_.SetFocusable(false);
  list_.view().SendToBack();

  if (CView* parent = view().GetParent(); parent && parent->GetLayout()) {
    parent->GetLayout()->RelinkItems(*parent);
  }
  view().SendMessageToAncestor(ViewMessage::kLayoutChanged);
  view().SendMessageToAncestor(ViewMessage::kContentChanged);
}

void CDropDown::OnListEvent(const ControlEvent& event) {
  const KeepAlive alive(&view());
  Close();
  if (event.code == EventCode::kCommitted) Report(event);
}

}  // namespace vorn::toolkit
