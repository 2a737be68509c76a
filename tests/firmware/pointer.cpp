/*
 * Plays a queue of scripted reports through the pointer protocol's function table. The test adds
 * reports at the back, each poll moves the front one into `current_`, and the position and button
 * calls read `current_` without using it up. `last_` follows the newest report added, so that a
 * press or a lift lands where the script last moved.
 */
#include "tests/firmware/pointer.h"

#include "platform/uefi/method.h"

namespace vorn::test {
namespace {

Pointer& Of(VendorPointerProtocol* self) { return static_cast<Pointer&>(*self); }

EFI_STATUS Switch(bool& state, bool on) {
  state = on;
  return EFI_SUCCESS;
}

}  // namespace

Pointer::Pointer() : VendorPointerProtocol{.Present = true} {
  Poll = uefi::Method<&Pointer::TakeReport>;
  SetRange = uefi::Method<&Pointer::Confine>;
  GetPosition = uefi::Method<&Pointer::TellPosition>;
  GetButtons = uefi::Method<&Pointer::TellButtons>;
  Start = [](Self* self) { return Switch(Of(self).started_, true); };
  Stop = [](Self* self) { return Switch(Of(self).started_, false); };
  Initialize = [](Self* self, PointerScreenMode) { return Switch(Of(self).initialized_, true); };
  Release = [](Self* self) { return Switch(Of(self).initialized_, false); };
  SetReporting = [](Self* self, PointerReporting reporting) {
    return Switch(Of(self).reporting_, reporting != PointerReporting::kOff);
  };
  IsBusy = [](Self* self) -> BOOLEAN { return Of(self).busy; };
}

void Pointer::Click(int32_t x, int32_t y, PointerButtonCode button) {
  MoveTo(x, y);
  Press(button);
  Lift();
}

EFI_STATUS Pointer::TakeReport() {
  // Polls made while the driver is not listening leave the script untouched, so reports queued
  // before Initialize are still delivered afterwards.
  if (!listening() || script_.empty()) return EFI_NOT_READY;
  current_ = script_.front();
  script_.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::Confine(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Where the board's pointer rests until the hand moves it: near the bottom right corner.
  constexpr int32_t kRestingShare = 32;
  // With a range of 0 to 1024, x rests at 1024 - 1024 / 32 = 992.
  current_ = {right - (right - left) / kRestingShare, bottom - (bottom - top) / kRestingShare};
  // If reports are waiting, `last_` must stay with the newest of them, or a later Press would jump
  // to the resting place.
  if (script_.empty()) last_ = current_;
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::TellPosition(int32_t* x, int32_t* y, int32_t* z) {
  *x = current_.x;
  *y = current_.y;
  *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::TellButtons(PointerButtonCode* code) {
  *code = current_.buttons;
  return EFI_SUCCESS;
}

}  // namespace vorn::test
