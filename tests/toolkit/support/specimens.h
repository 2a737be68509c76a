// One of every control in the theme's look, for the tests that go over all of them.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "toolkit/controls/control.h"

namespace vorn::test {

struct Specimen {
  std::u16string_view name;
  // Makes it at (0, 0), with a value, and focusable if it can be.
  std::function<toolkit::CControl&(toolkit::CView& parent)> make;
  // Whether the pointer, the focus and greying must each give it a look of its own.
  bool has_looks = true;
  // For its picture only: opens it, scrolls it, gives the focus to a part of it.
  std::function<void(toolkit::CControl& control)> pose = {};
  // What the pose needs below the control.
  int32_t extra_height = 0;
};

std::vector<Specimen> ControlSpecimens();
std::vector<Specimen> ContainerSpecimens();
std::vector<Specimen> EditorSpecimens();
std::vector<Specimen> AllSpecimens();

// Starts the board's image store, and gives the desktop its colour and a cursor.
void SetUpArt(toolkit::CView& desktop);

template <typename T>
T& MakeControl(toolkit::CView& parent, std::initializer_list<toolkit::AttributeList> attributes) {
  T& control = toolkit::Create<T>(parent);
  control.ApplyAttributes(toolkit::ScaleAttributes(attributes));
  control.SetState(toolkit::ControlState::kNormal);
  return control;
}

template <typename T>
T& WithText(T& control, std::u16string_view text) {
  control.SetValueKind(toolkit::ValueKind::kText);
  control.SetValue(std::u16string(text));
  return control;
}

// The controls in the view and below it, parents first.
std::vector<toolkit::CControl*> ControlsIn(const toolkit::CView& view);

}  // namespace vorn::test
