#include "post/screen/text_post_screen.h"

#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "engine/flow/ports.h"
#include "platform/protocols/board_post.h"
#include "platform/uefi/console.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/services.h"
#include "post/core/bgrt.h"
#include "post/core/images.h"
#include "post/text/message_window.h"

namespace vorn::post {
namespace {

using engine::Flow;
using engine::PostFlowState;

constexpr ScreenSize kCell{8, 19};

// At the top left of the text area, which the console centres. Gives the rows that it takes.
size_t DrawSmallLogo() {
  if (!Screen().graphics) return 0;
  const auto file = uefi::ReadFvRawSection(kSmallLogoFileGuid);
  if (!file) return 0;
  const ScreenSize screen = GetScreenResolution();
  const ImagePosition corner{
      ImagePlacement::kLeftTop,
      (screen.width - static_cast<int64_t>(ScreenColumns()) * kCell.width) / 2,
      (screen.height - static_cast<int64_t>(ScreenRows()) * kCell.height) / 2};
  const auto area = DrawLogoImage(*file, corner, LogoFit::kAsItIs).ValueOr(std::nullopt);
  ClearBgrtDisplayedStatus();
  return area ? static_cast<size_t>(AlignUp(area->height, kCell.height) / kCell.height) : 0;
}

}  // namespace

void ShrinkTextScreenToConsole() {
  const auto console = QueryConsoleSize();
  if (!console || console->columns >= ScreenColumns() || console->rows >= ScreenRows()) return;
  ReflowScreenColumns(console->columns);
  SetScreenSize(console->columns, console->rows);
}

void ShrinkConsoleToTextScreen() {
  const auto console = QueryConsoleSize();
  if (console && console->columns > ScreenColumns() && console->rows > ScreenRows()) {
    // A console that keeps its size shows the screen in its top left corner.
    IgnoreError(SetTextMode());
  }
}

void InitPostMessageScreen() {
  if (!uefi::SystemTable().ConOut) return;
  const bool is_leaving_post = Flow().IsLeavingPost();
  Flow().ShowTextPostScreen();

  SetConsoleMode(EfiConsoleControlScreenText);
  ShrinkConsoleToTextScreen();
  ClearConsole(TextCell().attribute);
  if (is_leaving_post) return ClearBgrtDisplayedStatus();

  MovePostMessageWindow(DrawSmallLogo());
  engine::RunHook(engine::PostMessageHook);
}

void EraseLogo() {
  ClearGraphicsScreen();
  ClearBgrtDisplayedStatus();
}

EFI_STATUS SwitchToPostScreen() {
  if (!Screen().quiet_boot_flag || !LocateGraphicsOutput()) return EFI_UNSUPPORTED;
  Screen().quiet_boot_flag = 0;
  EraseLogo();
  MarkRowsDirty(0, ScreenRows() - 1);
  FlushScreen();
  InitPostMessageScreen();
  return EFI_SUCCESS;
}

void StartOverInTextMode() {
  SetConsoleMode(EfiConsoleControlScreenText);
  const auto console = uefi::TextOutput::Console();
  if (!console) return;
  console.Reset();
  if (const auto size = QueryConsoleSize()) SetScreenSize(size->columns, size->rows);
  ClearScreen();
}

EFI_STATUS ShowMessageBoxOverPostScreen(const char16_t* title, const char16_t* text,
                                        MessageBoxType type, uint8_t* answer) {
  const auto show = [&] {
    return Port<engine::TextPopupsPort>().ShowMessageBox(title, text, type, answer);
  };
  if (Flow().post_flow_state() != PostFlowState::kTextPostScreen) return show();
  const auto pixels = CaptureScreen();
  if (!pixels) return show();

  // The text buffers go back with the pixels, or the next flush would bring the box back.
  const auto cells = std::make_unique<TextScreenState>(TextScreen());
  const EFI_STATUS status = show();
  PutScreenBack(*pixels);
  TextScreen() = *cells;
  return status;
}

}  // namespace vorn::post
