// VendorPointerProtocol, over the USB tablet.
#include <algorithm>
#include <array>

#include "board/pointer/usb_tablet.h"
#include "platform/base/global.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/event.h"
#include "platform/uefi/method.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::board {
namespace {

// Until the hand moves the pointer, it waits in the bottom right corner, away from what is read.
constexpr int32_t kRestingPlace = TabletReport::kSide - TabletReport::kSide / 32;

// In the tablet's own units.
struct Sample {
  int32_t x = kRestingPlace;
  int32_t y = kRestingPlace;
  PointerButtonCode code = PointerButtonCode::kNone;
};

// A slow reader must miss no press, release or notch, and must not trail behind the hand: so every
// change of the code waits here in turn, but of the moves between two changes only the last.
class SampleQueue {
 public:
  bool empty() const { return count_ == 0; }

  void Add(const Sample& sample) {
    const bool move = sample.code == last_code_;
    const bool replaces = (move && last_was_move_ && !empty()) || count_ == samples_.size();
    if (!replaces) count_ = count_ + 1;
    samples_[(first_ + count_ - 1) % samples_.size()] = sample;
    last_code_ = sample.code;
    last_was_move_ = move;
  }

  Sample Take() {
    count_ = count_ - 1;
    return samples_[std::exchange(first_, (first_ + 1) % samples_.size())];
  }

  void Clear() {
    count_ = 0;
    last_code_ = PointerButtonCode::kNone;
  }

 private:
  static constexpr size_t kCapacity = 32;

  std::array<Sample, kCapacity> samples_;
  size_t first_ = 0;
  volatile size_t count_ = 0;
  PointerButtonCode last_code_ = PointerButtonCode::kNone;
  bool last_was_move_ = false;
};

struct Axis {
  int32_t Map(int32_t place) const {
    return start + static_cast<int32_t>(int64_t{place} * length / TabletReport::kSide);
  }

  int32_t start = 0;
  int32_t length = TabletReport::kSide;
};

PointerButtonCode HeldButton(uint8_t buttons) {
  if (buttons & TabletReport::kLeft) return PointerButtonCode::kLeft;
  if (buttons & TabletReport::kRight) return PointerButtonCode::kRight;
  return buttons & TabletReport::kMiddle ? PointerButtonCode::kMiddle : PointerButtonCode::kNone;
}

class Pointer : public VendorPointerProtocol {
 public:
  Pointer() : VendorPointerProtocol{.Present = true} {
    Poll = uefi::Method<&Pointer::TakeSample>;
    SetRange = uefi::Method<&Pointer::Confine>;
    Start = uefi::Method<&Pointer::Pause<false>>;
    Stop = uefi::Method<&Pointer::Pause<true>>;
    GetPosition = uefi::Method<&Pointer::TellPosition>;
    Initialize = uefi::Method<&Pointer::Open>;
    GetButtons = uefi::Method<&Pointer::TellButtons>;
    Release = uefi::Method<&Pointer::Close>;
    SetReporting = uefi::Method<&Pointer::Report>;
    IsBusy = uefi::Method<&Pointer::InUse>;
  }

  EFI_STATUS Publish() {
    installation_ = TRY(uefi::Install<VendorPointerProtocol>(*this));
    return EFI_SUCCESS;
  }

 private:
  EFI_STATUS Open(PointerScreenMode /*mode*/) {
    arrival_ = TRY(
        uefi::Event::OnProtocol(EFI_USB_IO_PROTOCOL::kGuid, uefi::SetFlagCallback(plugged_in_)));
    return tablet_.Open();
  }

  EFI_STATUS Close() {
    arrival_.Close();
    plugged_in_ = false;
    tablet_.Close();
    return Forget();
  }

  template <bool kStopped>
  EFI_STATUS Pause() {
    stopped_ = kStopped;
    return Forget();
  }

  EFI_STATUS Report(PointerReporting reporting) {
    reporting_ = reporting != PointerReporting::kOff;
    return Forget();
  }

  EFI_STATUS Forget() {
    const uefi::RaisedTpl quiet(TPL_NOTIFY);
    queue_.Clear();
    current_.code = PointerButtonCode::kNone;
    return EFI_SUCCESS;
  }

  EFI_STATUS Confine(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (left >= right || top >= bottom) return EFI_INVALID_PARAMETER;
    across_ = {left, right - left};
    down_ = {top, bottom - top};
    return EFI_SUCCESS;
  }

  void Receive(const TabletReport& report) {
    if (stopped_ || !reporting_) return;
    const Sample sample{std::min<int32_t>(report.x, TabletReport::kSide - 1),
                        std::min<int32_t>(report.y, TabletReport::kSide - 1),
                        HeldButton(report.buttons)};
    const auto notch =
        report.wheel > 0 ? PointerButtonCode::kWheelUp : PointerButtonCode::kWheelDown;
    queue_.Add(sample);
    for (int notches = std::abs(report.wheel); notches > 0; --notches) {
      queue_.Add({sample.x, sample.y, notch});
      queue_.Add(sample);
    }
  }

  EFI_STATUS TakeSample() {
    if (plugged_in_) {
      plugged_in_ = false;
      // A tablet that does not open is tried again when it is next plugged in.
      IgnoreError(tablet_.Open());
    }
    if (queue_.empty()) return EFI_NOT_READY;
    const uefi::RaisedTpl quiet(TPL_NOTIFY);
    current_ = queue_.Take();
    return EFI_SUCCESS;
  }

  EFI_STATUS TellPosition(int32_t* x, int32_t* y, int32_t* z) {
    if (!x || !y || !z) return EFI_INVALID_PARAMETER;
    *x = across_.Map(current_.x);
    *y = down_.Map(current_.y);
    *z = 0;
    return EFI_SUCCESS;
  }

  EFI_STATUS TellButtons(PointerButtonCode* code) {
    if (!code) return EFI_INVALID_PARAMETER;
    *code = current_.code;
    return EFI_SUCCESS;
  }

  BOOLEAN InUse() { return current_.code != PointerButtonCode::kNone || !queue_.empty(); }

  SampleQueue queue_;
  Sample current_;
  Axis across_;
  Axis down_;
  volatile bool stopped_ = false;
  volatile bool reporting_ = true;
  volatile bool plugged_in_ = false;
  UsbTablet tablet_{[this](const TabletReport& report) { Receive(report); }};
  uefi::Event arrival_;
  uefi::Installation installation_;
};

}  // namespace

EFI_STATUS StartPointer(EFI_HANDLE) { return Global<Pointer>().Publish(); }

}  // namespace vorn::board
