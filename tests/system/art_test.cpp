// The fonts and pictures that the build puts on the board.
#include "resources/theme/art.h"

#include "board/common/board.h"
#include "graphics/canvas.h"
#include "platform/uefi/firmware_volume.h"
#include "tests/firmware/firmware_test.h"
#include "tests/graphics/support/pictures.h"
#include "tests/system/support/board_system.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/text/font_table.h"

namespace vorn::toolkit {
namespace {

class ArtTest : public test::FirmwareTest {
 protected:
  ArtTest() {
    firmware.AddFirmwareVolume(board::Volume());
    for (const test::BoardDriver& driver : test::BoardDrivers()) {
      if (driver.name == "images") EXPECT_OK(driver.entry(nullptr));
    }
  }
};

graphics::Bitmap DrawCharacter(char16_t character) {
  graphics::Bitmap bitmap = test::FilledBitmap(24, 24);
  graphics::Canvas(bitmap).DrawText({&character, 1}, {2, 18},
                                    {.typeface = &GuiFontTable().Find(), .text_size = 16});
  return bitmap;
}

TEST_F(ArtTest, TheRegularFontDrawsEveryScript) {
  ASSERT_OK(GuiFontTable().Add(kRegularFont, *uefi::ReadFvRawSection(kRegularFont)));
  const graphics::Bitmap missing = DrawCharacter(0xE123);
  for (const char16_t character : std::u16string_view(u"ßÉłЖя简體語のカ한")) {
    const graphics::Bitmap glyph = DrawCharacter(character);
    EXPECT_FALSE(test::InkBounds(glyph).IsEmpty()) << int{character};
    EXPECT_NE(test::PixelDifference(glyph, missing), "") << int{character};
  }
}

TEST_F(ArtTest, TheBoardHasBothCursorsWithTheirTipsInTheCorner) {
  for (const uint32_t id : {theme::art::kArrowCursor, theme::art::kHandCursor}) {
    const graphics::Bitmap* cursor = CImageCache::GetInstance().LoadByResource(kGuiImageSet, id);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->bounds(), (graphics::IntRect{0, 0, 32, 32}));
    EXPECT_GT(graphics::AlphaOf(cursor->At(1, 2)), 200);
  }
  EXPECT_EQ(LoadResourceImage(kGuiImageSet, 99999).status(), EFI_NOT_FOUND);
  EXPECT_EQ(LoadResourceImage(kRegularFont, theme::art::kArrowCursor).status(), EFI_NOT_FOUND);
}

}  // namespace
}  // namespace vorn::toolkit
