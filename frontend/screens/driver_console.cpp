#include "frontend/screens/driver_console.h"

#include <chrono>
#include <optional>
#include <string>

#include "engine/variables/ports.h"
#include "frontend/screens/driver_console_window.h"
#include "frontend/screens/lent_console.h"
#include "frontend/screens/message_box.h"
#include "platform/uefi/console.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/desktop.h"

namespace vorn::frontend {
namespace {

using std::chrono::milliseconds;

// Text that stands this long while the driver's call lasts shows in the window, even though the
// driver waits for no key; what a driver writes and returns from at once is shown in a box.
constexpr milliseconds kShowAfter{250};
// While the window is open, what the driver writes shows at most this often.
constexpr milliseconds kLiveInterval{40};

void SealSystemTable() { uefi::SealTable(uefi::SystemTable().Hdr); }

// The consoles that stood before they were lent.
struct RealConsoles {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* output = nullptr;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = nullptr;
  EFI_HANDLE output_handle = nullptr;
  EFI_HANDLE input_handle = nullptr;
};

class LentConsoles final : public engine::DriverConsolePort {
 public:
  void BeginDriverCall() override {
    if (depth_++ == 0 && toolkit::CDesktop::GetInstance().IsOpen()) Lend();
  }

  void EndDriverCall() override {
    if (--depth_ > 0 || !lent_) return;
    GiveBack();
    window_.Close();
    // A driver that never waited for a key may have gone before its text could be read.
    if (!waited_) ShowTranscript();
    screen_ = {};
    waited_ = false;
    first_change_.reset();
  }

 private:
  void Lend() {
    EFI_SYSTEM_TABLE& system = uefi::SystemTable();
    if (!system.ConOut || !system.ConOut->Mode || !system.ConIn) return;
    real_ = {system.ConOut, system.ConIn, system.ConsoleOutHandle, system.ConsoleInHandle};
    output_.Attach(*system.ConOut);
    input_.Attach(*system.ConIn);
    if (auto* real_ex = uefi::ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(real_.input_handle))
      input_ex_.Attach(*real_ex);
    PublishHandles();
    system.ConOut = &output_;
    system.ConIn = &input_;
    if (output_handle_) system.ConsoleOutHandle = output_handle_.handle();
    if (input_handle_) system.ConsoleInHandle = input_handle_.handle();
    SealSystemTable();
    timer_ = uefi::Event::Create([this] { OnTimer(); }).ValueOr({});
    lent_ = true;
  }

  // A driver may look for the consoles' protocols on their handles, the extended input's among
  // them; the lent ones have handles of their own, made once.
  void PublishHandles() {
    if (input_handle_) return;
    input_handle_ = uefi::Install<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(input_).ValueOr({});
    if (input_handle_) {
      input_ex_handle_ =
          uefi::Install<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(input_ex_, input_handle_.handle())
              .ValueOr({});
    }
    output_handle_ = uefi::Install<EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL>(output_).ValueOr({});
  }

  // Only where the lent ones still stand: a console installed since stays.
  void GiveBack() {
    EFI_SYSTEM_TABLE& system = uefi::SystemTable();
    if (system.ConOut == &output_) system.ConOut = real_.output;
    if (system.ConIn == &input_) system.ConIn = real_.input;
    if (output_handle_ && system.ConsoleOutHandle == output_handle_.handle())
      system.ConsoleOutHandle = real_.output_handle;
    if (input_handle_ && system.ConsoleInHandle == input_handle_.handle())
      system.ConsoleInHandle = real_.input_handle;
    SealSystemTable();
    input_ex_.Detach();
    timer_.Close();
    timer_armed_ = false;
    lent_ = false;
  }

  // After each change that the driver makes to its screen.
  void Changed() {
    if (!screen_.grid.written()) return;
    if (window_.IsOpen()) {
      const milliseconds since = toolkit::Now() - last_paint_;
      if (since >= kLiveInterval) {
        Paint();
      } else {
        Arm(kLiveInterval - since);
      }
    } else if (!first_change_) {
      first_change_ = toolkit::Now();
      Arm(kShowAfter);
    }
  }

  // The driver waits for a key: from now until its call ends, its screen is shown.
  void KeyWaited() {
    waited_ = true;
    Paint();
  }

  // The timer runs between the driver's own steps, and never while its screen is half changed.
  void OnTimer() {
    timer_armed_ = false;
    if (!lent_) return;
    if (output_.busy() || painting_) {
      Arm(kLiveInterval);
      return;
    }
    Paint();
  }

  void Arm(milliseconds delay) {
    if (timer_armed_ || !timer_) return;
    timer_armed_ = !IsError(
        timer_.SetTimer(TimerRelative, std::chrono::duration_cast<uefi::Event::Duration>(delay)));
  }

  void Paint() {
    if (!screen_.grid.written() || painting_) return;
    const ScopedValue painting(painting_, true);
    if (IsError(window_.Open(screen_.grid))) return;
    window_.Refresh(screen_.grid);
    last_paint_ = toolkit::Now();
  }

  void ShowTranscript() {
    if (screen_.transcript.empty()) return;
    const std::u16string text = screen_.transcript.Take();
    if (toolkit::CDesktop::GetInstance().IsOpen()) {
      ShowGuiMessageBox(u"", text, MessageBoxButtons::kOk);
    } else {
      ShowOnTextConsole(text);
    }
  }

  // Where the window closed during the call, the text console is the screen again.
  static void ShowOnTextConsole(std::u16string_view text) {
    const uefi::TextOutput console = uefi::TextOutput::Console();
    if (!console) return;
    std::u16string lines;
    for (const char16_t c : text) {
      if (c == u'\n') lines += u'\r';
      lines += c;
    }
    lines += u"\r\n";
    console.Write(lines.c_str());
  }

  int depth_ = 0;
  bool lent_ = false;
  RealConsoles real_;
  LentScreen screen_;
  DriverConsoleWindow window_;
  LentOutput output_{screen_, [this] { Changed(); }};
  LentInput input_{[this] { KeyWaited(); }};
  LentInputEx input_ex_{[this] { KeyWaited(); }};
  uefi::Installation input_handle_;
  uefi::Installation input_ex_handle_;
  uefi::Installation output_handle_;
  uefi::Event timer_;
  bool timer_armed_ = false;
  bool painting_ = false;
  bool waited_ = false;
  std::optional<milliseconds> first_change_;
  milliseconds last_paint_{};
};

}  // namespace

std::unique_ptr<engine::DriverConsolePort> MakeLentConsoles() {
  return std::make_unique<LentConsoles>();
}

}  // namespace vorn::frontend
