// Shows the chosen option of a OneOfList and lets the user pick another from a pop-up list. It
// reports kCommitted with the option's index; the choice shown moves with SetValue.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/editors/option_list.h"
#include "toolkit/editors/option_tags.h"
#include "toolkit/editors/text_line.h"

namespace vorn::toolkit {

class CDropDown : public CReactiveControl {
 public:
  explicit CDropDown(CView& parent);
  ~CDropDown() override;

  bool IsOpen() const { return open_; }
  CTextElement& text_element() const { return label_.element(); }
  CButton& button() const { return button_; }
  // It is filled when it is first needed.
  COptionList& list() const { return list_; }

  // The faces are the button's.
  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundData data) override;
  void SetValue(Value value) override;
  void SetState(ControlState state) override;
  void UpdateStateStyle() override;

  void OnReleaseElsewhere(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  // What the attributes gave, to return to after a status.
  struct PlainLook {
    ByLook<graphics::Color> text;
    bool border = true;
    bool shadow = true;
  };

  void PlaceParts();
  void ShowChoice(const OneOfList& list, size_t index);
  void ShowStatus(const StatusTag& status);
  void SetStatusMode(bool on);
  void UpdateButtonState();
  Look LookWithColors() const;

  void FillList();
  void Toggle();
  void Open();
  void PlaceList();
  void Close();
  void OnListEvent(const ControlEvent& event);

  TextLine label_;
  CButton& button_;
  COptionList& list_;
  PlainLook plain_;
  bool open_ = false;
  bool status_mode_ = false;
  bool flip_above_ = true;
  bool list_is_stale_ = false;
};

}  // namespace vorn::toolkit
