// The base of every widget: a state, a value, an owner to report to, and a style by attributes.
//
// A control is set up in this order: SetOwner, ApplyAttributes, SetCallback; then, at every
// refresh, BindData, SetValueKind, SetValue, SetFocusable, SetState and RegisterFocus.
#pragma once

#include "toolkit/controls/control_event.h"
#include "toolkit/controls/control_style.h"
#include "toolkit/controls/styled_element.h"
#include "toolkit/text/bound_data.h"

namespace vorn::toolkit {

class CTextElement;

enum class ControlState : uint32_t { kNormal = 0, kGreyed = 1, kHidden = 2 };

enum class ScrollAxis : uint8_t { kVertical = 0, kHorizontal = 1 };
enum class ScrollEdge : uint8_t { kStart = 1, kEnd = 2 };

// It is a ControlOwner so that it can own the controls that it is made of.
class CControl : public CStyledElement, public ControlOwner {
 public:
  static constexpr ClassInfo kClassInfo{u"CControl"};

  explicit CControl(CView& parent);
  ~CControl() override;

  bool IsKindOf(const ClassInfo& info) const override { return &info == &kClassInfo; }

  ControlOwner* GetOwner() const { return owner_; }
  void SetOwner(ControlOwner* owner) { owner_ = owner; }
  bool HasCallback() const { return static_cast<bool>(callback_); }
  void SetCallback(ControlCallback callback) { callback_ = std::move(callback); }

  // The lengths in the list are screen pixels: see ScaleAttributes.
  virtual void ApplyAttributes(AttributeList attributes);
  // Changes show with the next UpdateStateStyle.
  ControlStyle& style() { return style_; }
  const ControlStyle& style() const { return style_; }
  void SetNormalImage(const EFI_GUID& guid, uint16_t id) { style_.face.normal.Assign(guid, id); }
  void SetHoverImage(const EFI_GUID& guid, uint16_t id) { style_.face.hover.Assign(guid, id); }
  void SetFocusedImage(const EFI_GUID& guid, uint16_t id) { style_.face.focused.Assign(guid, id); }
  void SetFontData(const EFI_GUID& font) { style_.font = font; }
  // Here: the colours of the frame.
  virtual void UpdateStateStyle();

  ValueKind GetValueKind() const { return value_kind_; }
  virtual void SetValueKind(ValueKind kind) { value_kind_ = kind; }
  const Value& GetValue() const { return value_; }
  virtual void SetValue(Value value) { value_ = std::move(value); }
  // The data knows its own type, so there is none to set beforehand.
  const BoundData& GetBoundData() const { return bound_data_; }
  virtual void BindData(BoundData data) { bound_data_ = std::move(data); }

  ControlState GetState() const { return state_; }
  virtual void SetState(ControlState state);
  bool IsEnabled() const { return state_ == ControlState::kNormal; }
  bool IsFocused() const { return focused_; }
  bool IsPointerOver() const { return pointer_over_; }
  // A dimmed button or switch looks greyed, but works.
  bool IsDimmed() const { return dimmed_; }
  void SetDimmed(bool dimmed);
  Look GetLook() const;

  void SetFocusable(bool focusable) { view().SetFocusable(focusable); }
  // Enters a focusable control in the focus groups, or tells them of its new state.
  void RegisterFocus();

  // What Enter or a click does.
  virtual void Activate() {}
  // Where child widgets go; null if it takes none.
  virtual CView* GetContentView() { return nullptr; }

  // Both move the content so that the item lies `offset` inside that edge of the container.
  void AnimateScrollTo(CView& content, const CView& item, const CView& container, int32_t offset,
                       ScrollAxis axis, ScrollEdge edge);
  void ScrollTo(CView& content, const CView& item, const CView& container, int32_t offset,
                ScrollEdge edge);
  // Takes a running AnimateScrollTo to its end at once.
  void FinishScroll();

  void OnHover(const PointerEvent& event) override;
  void OnLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnMessage(ViewMessage message) override;

 protected:
  // The callback may remove the control. Under a KeepAlive, as in every handler, it can still be
  // used afterwards; `view().expired()` tells that it is gone. The event comes back as the owner
  // left it.
  ControlEvent Report(ControlEvent event);
  // It has a callback and an owner, and is focusable.
  bool IsClickable() const { return callback_ && owner_ && view().IsFocusable(); }
  void ReportIfClickable(ControlEvent event);

  // Like GetLook, but greyed also when dimmed.
  Look GetLookOrDimmed() const { return dimmed_ ? Look::kGreyed : GetLook(); }
  void MarkFocused(bool focused) { focused_ = focused; }
  void ForgetPointer() { pointer_over_ = false; }
  // If this control has made a hand of it.
  void RestoreCursor();

  std::optional<std::u16string> GetValueText() const { return ValueToText(value_, value_kind_); }
  // Without a normal background of the style's, the view's present one becomes that.
  void AdoptViewBackground();
  // Gives a text the style's font and size, as far as it has them.
  void ApplyFont(CTextElement& text) const;

 private:
  void ApplyToView(const Attribute& attribute);

  ControlState state_ = ControlState::kNormal;
  bool pointer_over_ = false;
  bool focused_ = false;
  bool dimmed_ = false;
  ControlOwner* owner_ = nullptr;
  ControlCallback callback_;
  ValueKind value_kind_ = ValueKind::kNone;
  Value value_;
  BoundData bound_data_;
  ControlStyle style_;
  Weak<CView> hand_cursor_;  // The cursor, while this control has made a hand of it.

  CAnimation slide_;
  Weak<CView> slid_view_;
  Position slide_start_;
  Position slide_end_;
};

}  // namespace vorn::toolkit
