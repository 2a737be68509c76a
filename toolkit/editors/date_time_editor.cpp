#include "toolkit/editors/date_time_editor.h"

#include <algorithm>

#include "platform/base/format.h"
#include "toolkit/containers/layouts.h"
#include "toolkit/core/application.h"
#include "toolkit/core/shared_state.h"

namespace vorn::toolkit {
namespace {

using enum AttributeId;

// The attributes that give one kind of button its faces.
struct FaceIds {
  ImageAttributeIds normal;
  ImageAttributeIds hover;
  ImageAttributeIds focused;
};

constexpr FaceIds kUpFaces = {{kUpSet, kUpImage, kUpFile},
                              {kUpHoverSet, kUpHoverImage, kUpHoverFile},
                              {kUpFocusedSet, kUpFocusedImage, kUpFocusedFile}};
constexpr FaceIds kDownFaces = {{kDownSet, kDownImage, kDownFile},
                                {kDownHoverSet, kDownHoverImage, kDownHoverFile},
                                {kDownFocusedSet, kDownFocusedImage, kDownFocusedFile}};
constexpr FaceIds kSetFaces = {{kOkSet, kOkImage, kOkFile},
                               {kOkHoverSet, kOkHoverImage, kOkHoverFile},
                               {kOkFocusedSet, kOkFocusedImage, kOkFocusedFile}};
constexpr FaceIds kCancelFaces = {{kCancelSet, kCancelImage, kCancelFile},
                                  {kCancelHoverSet, kCancelHoverImage, kCancelHoverFile},
                                  {kCancelFocusedSet, kCancelFocusedImage, kCancelFocusedFile}};

void TakeFaces(CButton& button, AttributeList attributes, const FaceIds& ids) {
  ByLook<ControlImageRef>& face = button.style().face;
  for (const Attribute& attribute : attributes) {
    face.normal.Take(attribute, ids.normal);
    face.hover.Take(attribute, ids.hover);
    face.focused.Take(attribute, ids.focused);
  }
  button.UpdateStateStyle();
}

int32_t LengthOr(AttributeList attributes, AttributeId id, int32_t otherwise) {
  const Attribute* given = FindAttribute(attributes, id);
  return given ? given->AsInt() : otherwise;
}

}  // namespace

CDateTimeEditor::CDateTimeEditor(CView& parent, graphics::Color title_color)
    : CReactiveControl(parent),
      title_(inner_frame(), VerticalAlign::kMiddle),
      panel_(inner_frame().AddChild()),
      layout_(panel_.MakeLayout<CDateTimeLayout>()) {
  title_.view().SetForeground(title_color);
  panel_.SetVisible(false);
  panel_.SetPointerEnabled(true);

  // In the order in which the layout fills its rows.
  for (size_t i = 0; i < kFields; ++i)
    up_buttons_[i] = &AddButton([this, i] { StepField(i, true); });
  for (CTextElement*& field : fields_) {
    field = &TextLine(panel_, VerticalAlign::kMiddle).element();
    field->style().horizontal_align = HorizontalAlign::kCenter;
    // The focused field is marked by its colour. Its shadow would not be centred under it.
    field->style().shadow_color = graphics::kTransparent;
    field->view().SetPointerEnabled(true);
  }
  for (size_t i = 0; i < kFields; ++i) {
    down_buttons_[i] = &AddButton([this, i] { StepField(i, false); });
  }
  set_button_ = &AddButton([this] { Set(); });
  cancel_button_ = &AddButton([this] { Cancel(); });
}

CButton& CDateTimeEditor::AddButton(std::function<void()> action) {
  CButton& button = Create<CButton>(panel_);
  button.SetOwner(this);
  button.SetCallback([this, action = std::move(action)](ControlOwner*, ControlEvent& event) {
    if (open_ && event.code == EventCode::kCommitted) action();
  });
  return button;
}

void CDateTimeEditor::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) title_.Take(attribute);
  title_padding_ = LengthOr(attributes, kLinePadding, title_padding_);
  ApplyFont(title_.element());
  ApplyBackground(title_.view(), style().background.normal);
  StyleFields(attributes);
  StyleButtons(attributes);

  const LayoutParameters& given = style().layout;
  layout_.metrics = {ScaledX(given.left), ScaledY(given.top), ScaledX(given.gap_x),
                     ScaledY(given.gap_y)};
  panel_.Relayout();
  const int32_t height = LengthOr(attributes, kHeight, panel_.GetHeight());
  panel_.SetHeight(view().GetAutoHeight() || height == 0 ? layout_.extent() : height);
  FitToContent();
}

void CDateTimeEditor::StyleFields(AttributeList attributes) {
  for (CTextElement* field : fields_) {
    CView& area = field->view();
    area.SetSize(LengthOr(attributes, kFieldWidth, area.GetWidth()),
                 LengthOr(attributes, kFieldHeight, area.GetHeight()));
    ApplyFont(*field);
    ApplyBackground(area, style().background.normal);
    field->style().margin_y = std::max(area.GetHeight() - title_.LineHeight(), 0) / 2;
  }
}

void CDateTimeEditor::StyleButtons(AttributeList attributes) {
  const CView& field = fields_.front()->view();
  const int32_t spin_height = LengthOr(attributes, kButtonHeight, field.GetHeight());
  for (size_t i = 0; i < kFields; ++i) {
    up_buttons_[i]->view().SetSize(field.GetWidth(), spin_height);
    down_buttons_[i]->view().SetSize(field.GetWidth(), spin_height);
    TakeFaces(*up_buttons_[i], attributes, kUpFaces);
    TakeFaces(*down_buttons_[i], attributes, kDownFaces);
  }

  std::vector<Attribute> worded = {
      {kWidth, LengthOr(attributes, kOkCancelWidth, field.GetWidth() * 3 / 2)},
      {kHeight, LengthOr(attributes, kOkCancelHeight, field.GetHeight())},
      {kTextAlign, Alignment::kCenter},
      {kTextVerticalAlign, Alignment::kCenter}};
  for (const AttributeId id : {kTextColor, kBackground, kFont, kTextSize, kFocusedTextColor,
                               kGreyedTextColor, kHoverTextColor}) {
    if (const Attribute* given = FindAttribute(attributes, id)) worded.push_back(*given);
  }
  set_button_->ApplyAttributes(worded);
  set_button_->SetTitle(u"Set");
  TakeFaces(*set_button_, attributes, kSetFaces);
  cancel_button_->ApplyAttributes(worded);
  cancel_button_->SetTitle(u"Cancel");
  TakeFaces(*cancel_button_, attributes, kCancelFaces);
}

void CDateTimeEditor::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  if (const auto text = GetValueText(); text && !text->empty()) title_.Show(*text);
  FitToContent();
}

void CDateTimeEditor::FitToContent() {
  const int32_t title_height = title_.LineHeight() + 2 * title_padding_;
  title_.Place(inner_frame().GetWidth(), title_height);
  const int32_t closed_height = HasValue(GetValue()) ? title_height + 2 * inset().y : 0;
  ResizeAlong(Axis::kVertical, view(), open_ ? panel_.GetHeight() : closed_height);
}

void CDateTimeEditor::OnWidthChanged() {
  CControl::OnWidthChanged();
  panel_.SetWidth(inner_frame().GetWidth());
  title_.view().SetWidth(std::max(inner_frame().GetWidth() - title_.view().GetX(), 0));
}

void CDateTimeEditor::SetState(ControlState state) {
  const KeepAlive alive(&view());
  if (state != ControlState::kNormal) Close();
  CReactiveControl::SetState(state);
}

void CDateTimeEditor::UpdateStateStyle() {
  if (open_) return;
  CControl::UpdateStateStyle();
  const ByLook<graphics::Color>& text = style().text;
  graphics::Color color = text.normal;
  if (IsFocused() && text.focused) color = text.focused;
  if (IsPointerOver() && text.hover) color = text.hover;
  if (GetState() == ControlState::kGreyed && text.greyed) color = text.greyed;
  ApplyForeground(title_.view(), color);
}

void CDateTimeEditor::OnReleaseElsewhere(const PointerEvent& event) {
  if (event.hit && !event.hit->IsInside(view())) Close();
}

// The click has moved the focus to a field, or to the editor itself where no key would work.
void CDateTimeEditor::OnClick(const PointerEvent& event) {
  if (!open_) return CControl::OnClick(event);
  FocusField(FieldOf(event.hit).value_or(focused_field_));
}

bool CDateTimeEditor::OnKey(KeyAction action) {
  const KeepAlive alive(&view());
  if (open_) return OnKeyWhileOpen(action);
  if (action != KeyAction::kEnter) return CControl::OnKey(action);
  if (!IsEnabled() || !std::holds_alternative<EFI_TIME>(GetValue())) return false;
  Open();
  return true;
}

bool CDateTimeEditor::OnKeyWhileOpen(KeyAction action) {
  using enum KeyAction;
  switch (action) {
    case kLeft: FocusField((focused_field_ + kFields - 1) % kFields); break;
    case kRight: FocusField((focused_field_ + 1) % kFields); break;
    case kUp:
    case kDown: StepField(focused_field_, action == kUp); break;
    case kEnter: Set(); break;
    case kEscape: Close(); break;
    default: return false;
  }
  return true;
}

std::array<CView*, CDateTimeEditor::kFields> CDateTimeEditor::FieldViews() const {
  return {&fields_[0]->view(), &fields_[1]->view(), &fields_[2]->view()};
}

std::optional<size_t> CDateTimeEditor::FieldOf(const CView* view) const {
  for (size_t i = 0; i < kFields; ++i) {
    if (view == &fields_[i]->view()) return i;
  }
  return std::nullopt;
}

void CDateTimeEditor::FocusField(size_t index) {
  focused_field_ = index;
  for (size_t i = 0; i < kFields; ++i) {
    CView& field = fields_[i]->view();
    field.SetShadow(i == index);
    ApplyForeground(field, i == index ? style().text.focused : style().text.normal);
  }
  App().SetFocus(&fields_[index]->view());
}

void CDateTimeEditor::ShowFields() {
  for (size_t i = 0; i < kFields; ++i) {
    fields_[i]->SetText(WideSPrint(RuleOf(i, values_).format, values_[i]));
  }
}

// From outside its range, a field steps to the end where a wrap would take it.
void CDateTimeEditor::StepField(size_t index, bool up) {
  const FieldRule rule = RuleOf(index, values_);
  uint32_t& value = values_[index];
  value = up ? value + 1 : value - 1;
  if (value < rule.lowest || value > rule.highest) value = up ? rule.lowest : rule.highest;
  Reconcile(values_);
  ShowFields();
}

void CDateTimeEditor::Open() {
  values_ = ReadFields(*std::get_if<EFI_TIME>(&GetValue()));
  open_ = true;
  Report({EventCode::kTick, kPopupOpened});
  if (view().expired() || !open_) return;

  title_.view().SetVisible(false);
  panel_.SetVisible(true);
  ShowFields();
  FitToContent();
  App().InsertFocusViews(&view(), FieldViews());
  FocusField(0);
}

void CDateTimeEditor::Close() {
  if (view().expired() || !std::exchange(open_, false)) return;
  panel_.SetVisible(false);
  title_.view().SetVisible(true);
  FitToContent();
  App().SetFocus(&view());
  App().RemoveFocusViews(&view(), FieldViews());
  UpdateStateStyle();
  Report({EventCode::kTick, kPopupClosed});
}

void CDateTimeEditor::Set() {
  if (const auto* held = std::get_if<EFI_TIME>(&GetValue())) {
    EFI_TIME time = *held;
    WriteFields(values_, time);
    SetValue(time);
    Report({EventCode::kCommitted, time});
  }
  Close();
}

void CDateTimeEditor::Cancel() {
  Report({EventCode::kCommitted});
  Close();
}

}  // namespace vorn::toolkit
