#include "frontend/screens/pointer_source.h"

#include "frontend/screens/console_window.h"
#include "platform/protocols/vendor_pointer.h"
#include "toolkit/core/application.h"

namespace vorn::frontend {
namespace {

class VendorPointerSource final : public toolkit::CPointerSource {
 public:
  explicit VendorPointerSource(VendorPointer pointer) : pointer_(pointer) {
    // A pointer that cannot be read starts at the origin, with no button pressed.
    IgnoreError(pointer_.Poll());
    last_position_ = pointer_.Position().ValueOr({});
    last_button_code_ = pointer_.Button().ValueOr(PointerButtonCode::kNone);
  }

  // Nothing new, nothing reported: a pointer at rest costs the main loop nothing.
  Result<toolkit::PointerState> ReadState() override {
    // A pointer that cannot be read reports where it was last, with no button pressed.
    IgnoreError(pointer_.Poll());
    const auto [x, y, z] = pointer_.Position().ValueOr(last_position_);
    PointerButtonCode button = pointer_.Button().ValueOr(PointerButtonCode::kNone);
    // Over a redirected console its driver has the buttons.
    if (IsPointInRedirectWindow(x, y)) button = PointerButtonCode::kNone;
    if (x == last_position_.x && y == last_position_.y && button == last_button_code_)
      return EFI_NOT_READY;
    last_position_ = {x, y, z};
    last_button_code_ = button;
    return toolkit::PointerState{
        .position = {x, y},
        .left = button == PointerButtonCode::kLeft,
        .right = button == PointerButtonCode::kRight,
        .middle = button == PointerButtonCode::kMiddle,
        .wheel_up = button == PointerButtonCode::kWheelUp,
        .wheel_down = button == PointerButtonCode::kWheelDown,
    };
  }

 private:
  VendorPointer pointer_;
  PointerPosition last_position_;
  PointerButtonCode last_button_code_ = PointerButtonCode::kNone;
};

}  // namespace

bool InstallPointerSource(const post::ScreenSize& screen) {
  const VendorPointer pointer = VendorPointer::Find();
  if (!pointer) return false;
  // A pointer that refuses its range or mode still reports in its own.
  IgnoreError(pointer.SetRange(0, 0, static_cast<int32_t>(screen.width),
                               static_cast<int32_t>(screen.height)));
  IgnoreError(pointer.Initialize(PointerScreenMode::kGraphics));  // As above.
  IgnoreError(pointer.SetReporting(PointerReporting::kOn));       // As above.
  toolkit::App().SetPointerSource(std::make_unique<VendorPointerSource>(pointer));
  return true;
}

void RemovePointerSource() {
  toolkit::App().SetPointerSource(nullptr);
  // A pointer that cannot be released is stopped by the firmware at exit.
  if (const VendorPointer pointer = VendorPointer::Find()) IgnoreError(pointer.Release());
}

}  // namespace vorn::frontend
