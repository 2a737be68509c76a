// The firmware core's pointer driver, fed by a script of reports.
#pragma once

#include <deque>

#include "platform/base/scope.h"
#include "platform/protocols/vendor_pointer.h"

namespace vorn::test {

class Pointer : public VendorPointerProtocol, Pinned {
 public:
  Pointer();

  // Each poll takes one report, as long as the driver is initialised, started and reporting.
  void MoveTo(int32_t x, int32_t y) { Add({x, y, last_.buttons}); }
  void Press(PointerButtonCode button = PointerButtonCode::kLeft) {
    Add({last_.x, last_.y, button});
  }
  void Lift() { Press(PointerButtonCode::kNone); }
  // With a wheel's code it is one notch.
  void Click(int32_t x, int32_t y, PointerButtonCode button = PointerButtonCode::kLeft);

  size_t unread() const { return script_.size(); }
  bool listening() const { return initialized_ && started_ && reporting_; }

  bool busy = false;

 private:
  struct Report {
    int32_t x = 0;
    int32_t y = 0;
    PointerButtonCode buttons = PointerButtonCode::kNone;
  };

  void Add(const Report& report) { script_.push_back(last_ = report); }

  EFI_STATUS TakeReport();
  EFI_STATUS Confine(int32_t left, int32_t top, int32_t right, int32_t bottom);
  EFI_STATUS TellPosition(int32_t* x, int32_t* y, int32_t* z);
  EFI_STATUS TellButtons(PointerButtonCode* code);

  std::deque<Report> script_;
  Report last_;
  Report current_;
  bool initialized_ = false;
  bool started_ = true;
  bool reporting_ = true;
};

}  // namespace vorn::test
