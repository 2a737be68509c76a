// The fixture of the tests of controls: the toolkit with the board's art and a cursor, and an owner
// that writes down what it is told.
#pragma once

#include <string>
#include <vector>

#include "tests/toolkit/support/specimens.h"
#include "tests/toolkit/support/toolkit_test.h"
#include "toolkit/images/image_cache.h"

namespace vorn::test {

inline const graphics::Bitmap* Art(uint16_t id) {
  const graphics::Bitmap* image =
      toolkit::CImageCache::GetInstance().LoadByResource(kGuiImageSet, id);
  EXPECT_NE(image, nullptr) << "no image " << id;
  return image;
}

class ThemedTest : public ToolkitTest {
 protected:
  using Events = std::vector<std::string>;

  ThemedTest() { SetUpArt(desktop()); }

  // On the desktop: focusable, in the focus group, and reporting to this test.
  template <typename T>
  T& Add(std::initializer_list<toolkit::AttributeList> attributes) {
    T& control = MakeControl<T>(desktop(), attributes);
    control.SetFocusable(true);
    Watch(control);
    control.RegisterFocus();
    return control;
  }

  void Watch(toolkit::CControl& control) {
    control.SetOwner(&control);
    control.SetCallback([this](toolkit::ControlOwner*, toolkit::ControlEvent& event) {
      std::string line = std::to_string(ToUnderlying(event.code));
      if (const auto* number = event.As<uint64_t>()) line += ":" + std::to_string(*number);
      events_.push_back(line);
    });
  }

  // Since the last call: "9" for a code, "9:3" for one with a number.
  Events TakeEvents() { return std::exchange(events_, {}); }

 private:
  Events events_;
};

}  // namespace vorn::test
