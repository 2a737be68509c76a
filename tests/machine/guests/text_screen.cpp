// Draws a box with texts in several scripts on the text screen, and reports their widths.
#include "engine/strings/text_measure.h"
#include "platform/uefi/services.h"
#include "post/text/text_drawing.h"
#include "tests/machine/guests/report.h"

namespace vorn::guest {

EFI_STATUS Main(EFI_HANDLE /*image*/) {
  constexpr std::u16string_view kTexts[] = {u"Français, Größe, cœur", u"Русский язык", u"日本語|",
                                            u"한국어|", u"←↑→↓ ►▲▼"};
  constexpr uint8_t kAttribute = post::TextAttribute(EFI_WHITE, EFI_BLUE);
  TRY(post::SetTextMode());
  post::ClearScreen();
  post::DrawFrame({60, 22, 36, 7}, kAttribute, {.box = true});

  std::u16string widths;
  for (size_t row = 23; const std::u16string_view text : kTexts) {
    post::DrawStringAt(62, row++, text, kAttribute);
    widths += WideSPrint(u" %d", engine::GetStringCellWidth(text));
  }
  post::FlushScreen();
  Report(u"columns: %d, widths:%s.", post::ScreenColumns(), widths);
  for (;;) uefi::Stall(std::chrono::seconds(1));
}

}  // namespace vorn::guest
