// Editors for the date or the time of an EFI_TIME. Closed, they show it as a line of text; Enter
// opens a panel of three spinning fields in its place.
//
// They report kTick with kPopupOpened and kPopupClosed, and before closing kCommitted: with the
// time for "Set", without a value for "Cancel".
#pragma once

#include <array>

#include "toolkit/controls/button.h"
#include "toolkit/editors/text_line.h"

namespace vorn::toolkit {

class CDateTimeLayout;

class CDateTimeEditor : public CReactiveControl {
 public:
  static constexpr size_t kFields = 3;

  bool IsOpen() const { return open_; }
  CTextElement& text_element() const { return title_.element(); }
  CTextElement& field(size_t index) const { return *fields_[index]; }
  CButton& up_button(size_t index) const { return *up_buttons_[index]; }
  CButton& down_button(size_t index) const { return *down_buttons_[index]; }
  CButton& set_button() const { return *set_button_; }
  CButton& cancel_button() const { return *cancel_button_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(Value value) override;
  void SetState(ControlState state) override;
  void UpdateStateStyle() override;
  CView* GetContentView() override { return &title_.view(); }

  void OnReleaseElsewhere(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnWidthChanged() override;

 protected:
  using FieldValues = std::array<uint32_t, kFields>;

  struct FieldRule {
    uint32_t lowest;
    uint32_t highest;
    const char16_t* format;
  };

  CDateTimeEditor(CView& parent, graphics::Color title_color);

  virtual FieldValues ReadFields(const EFI_TIME& time) const = 0;
  virtual void WriteFields(const FieldValues& values, EFI_TIME& time) const = 0;
  virtual FieldRule RuleOf(size_t field, const FieldValues& values) const = 0;
  // After a step, for fields whose range depends on the others.
  virtual void Reconcile(FieldValues& /*values*/) const {}

 private:
  CButton& AddButton(std::function<void()> action);
  void StyleButtons(AttributeList attributes);
  void StyleFields(AttributeList attributes);
  void FitToContent();

  std::array<CView*, kFields> FieldViews() const;
  std::optional<size_t> FieldOf(const CView* view) const;
  void FocusField(size_t index);
  void ShowFields();
  void StepField(size_t index, bool up);
  bool OnKeyWhileOpen(KeyAction action);

  void Open();
  void Close();
  void Set();
  void Cancel();

  TextLine title_;
  CView& panel_;
  CDateTimeLayout& layout_;
  std::array<CButton*, kFields> up_buttons_{};
  std::array<CTextElement*, kFields> fields_{};
  std::array<CButton*, kFields> down_buttons_{};
  CButton* set_button_ = nullptr;
  CButton* cancel_button_ = nullptr;

  FieldValues values_{};
  size_t focused_field_ = 0;
  int32_t title_padding_ = 0;
  bool open_ = false;
};

// Day, month and year.
class CDateEditor final : public CDateTimeEditor {
 public:
  explicit CDateEditor(CView& parent);

 private:
  FieldValues ReadFields(const EFI_TIME& time) const override;
  void WriteFields(const FieldValues& values, EFI_TIME& time) const override;
  FieldRule RuleOf(size_t field, const FieldValues& values) const override;
  void Reconcile(FieldValues& values) const override;
};

// Hour, minute and second.
class CTimeEditor final : public CDateTimeEditor {
 public:
  explicit CTimeEditor(CView& parent);

 private:
  FieldValues ReadFields(const EFI_TIME& time) const override;
  void WriteFields(const FieldValues& values, EFI_TIME& time) const override;
  FieldRule RuleOf(size_t field, const FieldValues& values) const override;
};

}  // namespace vorn::toolkit
