#include "frontend/screens/pointer_source.h"

#include "frontend/screens/console_window.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/protocol.h"
#include "toolkit/core/application.h"

namespace vorn::frontend {
namespace {

class VendorPointerSource final : public toolkit::CPointerSource {
 public:
  explicit VendorPointerSource(VendorPointerProtocol& pointer) : pointer_(pointer) {
    int32_t z = 0;
    // A pointer that cannot be read starts at the origin, with no button pressed.
    IgnoreError(pointer_.Poll(&pointer_));
    IgnoreError(pointer_.GetPosition(&pointer_, &last_x_, &last_y_, &z));
    IgnoreError(pointer_.GetButtons(&pointer_, &last_button_code_));
  }

  // Nothing new, nothing reported: a pointer at rest costs the main loop nothing.
  Result<toolkit::PointerState> ReadState() override {
    int32_t x = last_x_;
    int32_t y = last_y_;
    int32_t z = 0;
    PointerButtonCode button = PointerButtonCode::kNone;
    // A pointer that cannot be read reports where it was last, with no button pressed.
    IgnoreError(pointer_.Poll(&pointer_));
    IgnoreError(pointer_.GetPosition(&pointer_, &x, &y, &z));
    IgnoreError(pointer_.GetButtons(&pointer_, &button));
    // Over a redirected console its driver has the buttons.
    if (IsPointInRedirectWindow(x, y)) button = PointerButtonCode::kNone;
    if (x == last_x_ && y == last_y_ && button == last_button_code_) return EFI_NOT_READY;
    last_x_ = x;
    last_y_ = y;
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
  VendorPointerProtocol& pointer_;
  int32_t last_x_ = 0;
  int32_t last_y_ = 0;
  PointerButtonCode last_button_code_ = PointerButtonCode::kNone;
};

VendorPointerProtocol* Pointer() { return uefi::Locate<VendorPointerProtocol>(); }

}  // namespace

bool InstallPointerSource(const post::ScreenSize& screen) {
  VendorPointerProtocol* pointer = Pointer();
  if (!pointer) return false;
  // A pointer that refuses its range or mode still reports in its own.
  IgnoreError(pointer->SetRange(pointer, 0, 0, static_cast<int32_t>(screen.width),
                                static_cast<int32_t>(screen.height)));
  IgnoreError(pointer->Initialize(pointer, PointerScreenMode::kGraphics));
  IgnoreError(pointer->SetReporting(pointer, PointerReporting::kOn));
  toolkit::App().SetPointerSource(std::make_unique<VendorPointerSource>(*pointer));
  return true;
}

void RemovePointerSource() {
  toolkit::App().SetPointerSource(nullptr);
  // A pointer that cannot be released is stopped by the firmware at exit.
  if (VendorPointerProtocol* pointer = Pointer()) IgnoreError(pointer->Release(pointer));
}

}  // namespace vorn::frontend
