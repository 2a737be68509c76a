// A live clock: the date, the weekday, the time and a small button. Enter or a click reports
// kCommitted.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/core/timer.h"
#include "toolkit/editors/text_line.h"

namespace vorn::toolkit {

class CCalendar : public CReactiveControl {
 public:
  explicit CCalendar(CView& parent);

  const std::u16string& date_text() const { return date_.text(); }
  const std::u16string& time_text() const { return time_.text(); }
  const std::u16string& weekday_text() const { return weekday_.text(); }
  CButton& button() const { return button_; }

  // The icon is the button's.
  void ApplyAttributes(AttributeList attributes) override;
  void SetState(ControlState state) override;
  void UpdateStateStyle() override;
  void Activate() override;
  CView* GetContentView() override { return &date_.view(); }

  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override { return ActivateOnEnter(action); }

 private:
  void OnPointerEntered(const PointerEvent& event) override;
  void OnPointerLeft(const PointerEvent& event) override;
  void TakeButtonImage(AttributeId id);
  void PlaceLines();
  void ReadClock();

  TextLine date_;
  TextLine time_;
  TextLine weekday_;
  CButton& button_;
  Timer timer_;
};

}  // namespace vorn::toolkit
