// A desktop with one box that can be dragged, and that reports what reaches it.
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/protocol.h"
#include "tests/machine/guests/report.h"
#include "tests/ports/idle_ports.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/drag.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/timer.h"
#include "toolkit/images/cursor_element.h"

namespace vorn::guest {
namespace {

using namespace toolkit;

class Source : public CPointerSource {
 public:
  explicit Source(VendorPointerProtocol& driver) : driver_(driver) {}

  Result<PointerState> ReadState() override {
    const Position earlier_position = position_;
    const PointerButtonCode earlier_code = code_;
    int32_t z = 0;
    TRY(driver_.Poll(&driver_));
    TRY(driver_.GetPosition(&driver_, &position_.x, &position_.y, &z));
    TRY(driver_.GetButtons(&driver_, &code_));
    if (position_ == earlier_position && code_ == earlier_code) return EFI_NOT_READY;
    if (code_ != earlier_code) Report(u"code %d", static_cast<uint32_t>(code_));
    using enum PointerButtonCode;
    return PointerState{position_,        code_ == kLeft,    code_ == kRight,
                        code_ == kMiddle, code_ == kWheelUp, code_ == kWheelDown};
  }

 private:
  VendorPointerProtocol& driver_;
  Position position_;
  PointerButtonCode code_ = PointerButtonCode::kNone;
};

class Box : public CElement {
 public:
  explicit Box(CView& parent) : CElement(parent) {
    view().SetPosition({100, 100});
    view().SetSize(200, 100);
    view().SetBackground(0xFFF08040);
    view().SetPointerEnabled(true);
  }

  void OnPress(const PointerEvent& event) override {
    Report(u"press %d,%d", event.x, event.y);
    tracker_.Begin();
  }
  void OnRelease(const PointerEvent&) override {
    tracker_.End();
    Report(u"dropped at %d,%d", view().GetX(), view().GetY());
  }
  void OnClick(const PointerEvent& event) override { Report(u"click %d,%d", event.x, event.y); }
  void OnMiddle(const PointerEvent&) override { Report(u"middle"); }
  bool OnKey(KeyAction) override {
    Report(u"key %d", App().GetCurrentKey().scan_code);
    return true;
  }

 private:
  CDragTracker tracker_{&view()};
};

}  // namespace

EFI_STATUS Main(EFI_HANDLE) {
  test::BindIdlePorts();  // The toolkit runs alone here.
  CDesktop& desktop = CDesktop::GetInstance();
  EFI_GRAPHICS_OUTPUT_PROTOCOL* const output = TRY(uefi::Require<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
  for (uint32_t mode = 0; output->Mode->Info->HorizontalResolution != 1024; ++mode) {
    TRY(output->SetMode(output, mode));
  }
  TRY(desktop.Open(*output));
  desktop.GetView().SetBackground(0xFF0E141B);
  CRenderManager& screen = CRenderManager::GetInstance();
  screen.SetDefaultKeyView(&Create<Box>(desktop.GetView()).view());
  screen.SetCursorView(&Create<CCursorElement>(desktop.GetScreenRoot()).view());

  VendorPointerProtocol* const pointer = TRY(uefi::Require<VendorPointerProtocol>());
  TRY(pointer->SetRange(pointer, 0, 0, desktop.GetWidth(), desktop.GetHeight()));
  // Twice, as after a boot attempt that came back.
  TRY(pointer->Initialize(pointer, PointerScreenMode::kGraphics));
  TRY(pointer->Release(pointer));
  TRY(pointer->Initialize(pointer, PointerScreenMode::kGraphics));
  App().SetPointerSource(std::make_unique<Source>(*pointer));

  Timer ready;
  ready = CTimerManager::GetInstance().AddCallbackTimer(desktop.GetView(), TimerTicks(1), [&] {
    Report(u"desk ready");
    ready.Stop();
  });
  App().Run();
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
