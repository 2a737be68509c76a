// A one-line field for a text, a password or a number, bound to TextLimits or a NumberRange. Typing
// always goes to the end.
//
// It reports kEditing, and kCommitted with the text or the number. A password field reports each
// character as a TypedCharacter under its key's action, and kErased. While it has the focus, a
// caret after the text shows where typing goes; it does not blink, so an idle screen stays still.
#pragma once

#include "toolkit/controls/reactive_control.h"
#include "toolkit/editors/number_rules.h"
#include "toolkit/editors/text_line.h"

namespace vorn::toolkit {

class CTextInput : public CReactiveControl {
 public:
  explicit CTextInput(CView& parent);

  bool IsEditing() const { return editing_; }
  CTextElement& text_element() const { return label_.element(); }
  // Its place follows the text; it is shown only while the field has the focus and can be typed in.
  const CView& caret() const { return caret_; }

  void ApplyAttributes(AttributeList attributes) override;
  // Takes the limits from the bound data.
  void SetValueKind(ValueKind kind) override;
  void SetValue(Value value) override;
  void UpdateStateStyle() override;
  CView* GetContentView() override { return &label_.view(); }

  void OnReleaseElsewhere(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool IsPassword() const { return GetValueKind() == ValueKind::kPassword; }
  bool IsText() const { return GetValueKind() == ValueKind::kText; }
  bool IsEditable() const { return HasValue(GetValue()) && length_.maximum > 0; }
  bool HasRoom() const { return entry_.size() < length_.maximum; }

  void PlaceLabel();
  void PlaceCaret();
  void ShowEntry();
  void RestoreEntry();
  void TakeNumber(uint64_t number);

  // These say whether the key was used.
  bool Edit(KeyAction action);
  bool TypeCharacter(KeyAction action);
  bool TypePasswordCharacter(KeyAction action);
  bool Erase();
  bool Step(KeyAction action);

  void BeginEditing();
  void StepNumber(bool up);
  void CommitIfLive();
  void Commit();
  void CommitPassword();
  void CommitText();
  void CommitNumber();

  TextLine label_;
  CView& caret_;
  SecretText committed_;  // The value as text.
  SecretText entry_;      // What is being edited.
  TextLimits length_;
  std::optional<NumberRules> number_;
  bool live_commit_ = false;  // Leaving the field commits, and the first key replaces the value.
  bool editing_ = false;
  bool committing_ = false;
};

}  // namespace vorn::toolkit
