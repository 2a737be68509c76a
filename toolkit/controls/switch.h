// A switch of two halves, "on" at the left. It only asks to be moved: it reports kCommitted with
// the wanted position and stays as it is until SetValue. It also reports kPointerEntered and
// kPointerLeft.
#pragma once

#include "toolkit/controls/reactive_control.h"

namespace vorn::toolkit {

enum class SwitchTexts : uint8_t { kNone = 0, kOnOff = 1, kPwmDc = 2 };

class CSwitch : public CReactiveControl {
 public:
  explicit CSwitch(CView& parent);

  bool IsOn() const { return on_; }
  CTextElement& on_text() const { return on_text_; }
  CTextElement& off_text() const { return off_text_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(Value value) override;
  void Activate() override;
  void UpdateStateStyle() override;
  CView* GetContentView() override { return &track_; }

  void OnClick(const PointerEvent& event) override;
  // Enter, + and - ask for the other position, as they step a list of two choices.
  bool OnKey(KeyAction action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void OnPointerEntered(const PointerEvent& event) override;
  void OnPointerLeft(const PointerEvent& event) override;
  void MakeTexts(std::u16string_view on, std::u16string_view off);
  void LayOutTexts();

  CView& track_;
  CTextElement& on_text_;
  CTextElement& off_text_;
  ByLook<ControlImageRef> on_images_;
  ByLook<ControlImageRef> off_images_;
  SwitchTexts texts_ = SwitchTexts::kOnOff;
  bool texts_made_ = false;
  bool on_ = false;
};

}  // namespace vorn::toolkit
