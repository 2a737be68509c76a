// Draws with the board's font and pictures, so that FreeType and libpng run on our own runtime.
#include "graphics/canvas.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "resources/theme/art.h"
#include "resources/theme/palette.h"
#include "tests/machine/guests/report.h"
#include "tests/ports/idle_ports.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/text/font_table.h"
#include "toolkit/text/text_layout.h"

namespace vorn::guest {
namespace {

using namespace graphics;
using namespace toolkit;

// Draws the scene from back to front, and fails when the font or a picture is not what it should
// be. The font is added first, because the text layout below looks its typeface up in the same
// table.
EFI_STATUS Draw(Canvas& canvas) {
  TRY(GuiFontTable().Add(kRegularFont, TRY(uefi::ReadFvRawSection(kRegularFont))));
  canvas.Fill(theme::kBackdrop);
  const Rect panel{40, 40, 440, 240};
  // The outer blur colors only what lies around the shape. The second call fills the same
  // rectangle, which leaves a glowing edge around the panel.
  canvas.DrawRoundRect(panel, 8, {.color = theme::kAccent, .blur = {12, BlurStyle::kOuter}});
  canvas.DrawRoundRect(panel, 8, {.color = theme::kPanel});

  TextLayout layout{
      .paint = {.color = theme::kText, .typeface = &GuiFontTable().Find(), .text_size = 16},
      .box = panel.Grown(-16),
      .line_gap = 8};
  layout.SetLayoutText(u"Advanced Settings\n\x1b[1;33;40mРусский 简体中文 日本語 한국어");
  layout.DrawTextLines(canvas);

  CImageCache& images = CImageCache::GetInstance();
  const Bitmap* cursor = images.LoadByResource(kGuiImageSet, theme::art::kArrowCursor);
  const Bitmap* damaged = images.LoadByPath("file://damaged.png");
  // The damaged picture must come back as the cache's placeholder, and the cursor must not, or a
  // cursor that failed to load would pass for a drawn one.
  if (!damaged || damaged != images.placeholder() || cursor == damaged) return EFI_NOT_FOUND;
  canvas.DrawBitmap(*cursor, Point{60, 160});
  // Set after the cursor is drawn, so only the second picture turns, around a point 16 to the
  // right of its corner and 16 below.
  canvas.Rotate(30, {136, 176});
  canvas.DrawBitmap(*damaged, Point{120, 160});
  return EFI_SUCCESS;
}

EFI_STATUS Show() {
  auto* output = TRY(uefi::Require<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
  Bitmap frame = TRY(Bitmap::Allocate(480, 280));
  Canvas canvas(frame);
  TRY(Draw(canvas));
  // A stride of 0 tells Blt that the rows follow each other without gaps. The cast relies on both
  // pixel types having four bytes, with blue first in memory.
  return output->Blt(output,
                     reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(frame.pixels().data()),
                     EfiBltBufferToVideo, 0, 0, 0, 0, frame.width(), frame.height(), 0);
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE /*image*/) {
  test::BindIdlePorts();  // The toolkit runs alone here.
  Report(u"drawn: %r", Show());
  // Does not return, so that the picture stays on the screen.
  for (;;) IgnoreError(uefi::Boot().Stall(1'000'000));
}

}  // namespace vorn::guest
