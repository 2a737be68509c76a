#include "post/screen/post_screen.h"

#include <array>

#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "engine/flow/passwords.h"
#include "engine/flow/post_flow.h"
#include "platform/hardware/profile.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/abi/device_path.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "post/boot/boot_keys.h"
#include "post/core/languages.h"
#include "post/screen/logo.h"
#include "post/screen/progress_bar.h"
#include "post/screen/text_post_screen.h"

namespace vorn::post {
namespace {

using namespace std::chrono_literals;
using engine::Flow;
using engine::PostFlowState;

constexpr auto kKeyPollPeriod = 500ms;

enum Console : size_t { kGraphics, kControl, kInput, kOutput, kPointer, kConsoleCount };

constexpr std::array<EFI_GUID, kConsoleCount> kConsoleProtocols = {
    EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid,   EFI_CONSOLE_CONTROL_PROTOCOL::kGuid,
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid,
    VendorPointerProtocol::kGuid,
};

struct ConsoleNotifyInfo {
  uefi::Event event;
  EFI_HANDLE handle = nullptr;
  bool available = false;
};

struct PostScreenState {
  std::array<ConsoleNotifyInfo, kConsoleCount> consoles;
  uefi::Event graphics_watch;
  uefi::Event key_timer;
  bool screen_set_up = false;
  bool timer_started = false;
};

PostScreenState& State() { return Global<PostScreenState>(); }

bool IsAvailable(Console console) { return State().consoles[console].available; }

bool IsShowingLogo() { return Screen().quiet_boot_flag && Screen().graphics; }

EFI_HANDLE NextNewConsole(Console console) {
  while (EFI_HANDLE handle = State().consoles[console].event.NextNewHandle()) {
    // A console splitter's graphics output is there even when no screen is.
    if (console != kGraphics || uefi::ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle)) return handle;
  }
  return nullptr;
}

void HandleConsoleNotify(Console console) {
  if (Flow().post_flow_state() >= PostFlowState::kInSetup) return;
  const EFI_HANDLE handle = NextNewConsole(console);
  if (!handle) return;
  ConsoleNotifyInfo& info = State().consoles[console];
  info.handle = handle;
  if (console == kGraphics) {
    Screen().graphics = uefi::ProtocolOn<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle);
  }
  if (info.available) return;

  const bool has_input = uefi::SystemTable().ConIn != nullptr;
  info.available = console != kInput || has_input;
  if (!IsAvailable(kGraphics) || !IsAvailable(kControl) || !IsAvailable(kOutput)) return;
  if (!State().screen_set_up) InitPostScreen();
  if (has_input && !State().timer_started) StartPostTimer();
}

// The first signal finds what was installed before this driver.
EFI_STATUS Watch(uefi::Event& event, const EFI_GUID& protocol, uefi::Event::Notify notify) {
  event = TRY(uefi::Event::OnProtocol(protocol, std::move(notify)));
  event.Signal();
  return EFI_SUCCESS;
}

void ShowLogoScreen() {
  Flow().ShowGraphicsPostScreen();
  SetConsoleMode(EfiConsoleControlScreenGraphics);
  engine::RunHook(engine::PostScreenDrawHook, DrawPostLogo);
  hardware::ProfileMark("POST logo drawn");
  ShowProgressBar();
}

void ShowTextScreenUnlessQuiet() {
  if (!uefi::SystemTable().ConOut || IsShowingLogo()) return;
  EraseLogo();
  InitPostMessageScreen();
}

}  // namespace

EFI_STATUS RegisterConsoleNotifications() {
  for (const Console console : {kGraphics, kControl, kInput, kOutput, kPointer}) {
    TRY(Watch(State().consoles[console].event, kConsoleProtocols[console],
              [console] { HandleConsoleNotify(console); }));
  }
  return Watch(State().graphics_watch, EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, LocateGraphicsOutput);
}

void InitPostScreen() {
  hardware::ProfileMark("POST screen starts");
  State().screen_set_up = true;
  Screen().console_control =
      uefi::ProtocolOn<EFI_CONSOLE_CONTROL_PROTOCOL>(State().consoles[kControl].handle);
  BuildLanguageList();
  hardware::ProfileMark("POST languages listed");
  Screen().quiet_boot_flag = ToUnderlying(StoredQuietBoot());

  ShrinkTextScreenToConsole();
  if (!Screen().quiet_boot_flag) ShrinkConsoleToTextScreen();
  if (IsAvailable(kGraphics) && Screen().quiet_boot_flag) ShowLogoScreen();
  hardware::ProfileMark("POST logo shown");
  ShowTextScreenUnlessQuiet();
  if (uefi::SystemTable().ConOut) engine::RunHook(engine::PostScreenDoneHook);
  hardware::ProfileMark("POST screen shown");
}

void StartPostTimer() {
  State().timer_started = true;
  ReadBootKeyOptions();
  hardware::ProfileMark("boot keys read");
  const SavedGraphicsScreen saved = SaveGraphicsScreen();
  hardware::ProfileMark("screen saved");
  if (engine::RunPostPasswordHook(engine::PromptPostPassword)) RestoreGraphicsScreen(saved);
  hardware::ProfileMark("POST password over");

  uefi::Event& timer = State().key_timer;
  if (timer) return;
  timer = uefi::Event::Every(kKeyPollPeriod, [&timer] {
            engine::RunPostTick(timer.handle());
          }).ValueOr({});
  if (timer) timer.Signal();
}

void EnsurePostScreen() {
  if (!State().screen_set_up) InitPostScreen();
  if (!State().timer_started) StartPostTimer();
}

void StopPostKeyTimer() { State().key_timer.Close(); }

SavedGraphicsScreen SaveGraphicsScreen() {
  LocateGraphicsOutput();
  if (!IsShowingLogo()) return std::nullopt;
  auto screen = CaptureScreen();
  if (!screen) return std::nullopt;
  return *std::move(screen);
}

void RestoreGraphicsScreen(const SavedGraphicsScreen& saved) {
  if (saved) {
    SetConsoleMode(EfiConsoleControlScreenGraphics);
    PutScreenBack(*saved);
  }
  ShowTextScreenUnlessQuiet();
}

}  // namespace vorn::post
