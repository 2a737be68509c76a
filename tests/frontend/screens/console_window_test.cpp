// The board's number pad in setup's window for another driver's screen: it comes up with a text
// field, draws through the lent Blt, is dragged by its frame and keeps the pointer's buttons.
#include "frontend/screens/console_window.h"

#include <gmock/gmock.h>

#include "frontend/menu/menu_tree.h"
#include "frontend/screens/front_page.h"
#include "frontend/screens/graphical_setup.h"
#include "platform/protocols/console_redirect.h"
#include "platform/uefi/protocol.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/controls/floating_window.h"
#include "toolkit/core/application.h"

namespace vorn::test {
namespace {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;
using frontend::MenuNode;

constexpr frontend::LayoutRecord kPopUpLayout[] = {
    {1, frontend::kNoItem, toolkit::FactoryType::kPage, {300, 300, 200, 100}},
};

class ConsoleWindow : public SetupOnBoard {
 protected:
  struct Screen {
    uint32_t x = 0, y = 0, width = 0, height = 0;
  };

  static ConsoleRedirectProtocol& Pad() {
    auto* pad = uefi::Locate<ConsoleRedirectProtocol>();
    EXPECT_TRUE(pad);
    return *pad;
  }

  static Screen Where() {
    Screen screen;
    ConsoleRedirectProtocol& pad = Pad();
    EXPECT_OK(pad.GetPosition(&pad, 0, &screen.y, &screen.x));
    EXPECT_OK(pad.GetSize(&pad, &screen.width, &screen.height));
    return screen;
  }

  static EFI_STATUS Blt(std::vector<BltPixel>& pixels, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                        size_t x, size_t y, size_t width, size_t height) {
    return frontend::RedirectBlt(nullptr, pixels.empty() ? nullptr : pixels.data(), operation, x, y,
                                 x, y, width, height, 0);
  }

  // Clicks the search's field, which brings the pad up.
  void OpenPadWithTheSearchField() {
    EnterSetup();
    Press(ScanKey(SCAN_F9));
    MenuNode* field = nullptr;
    frontend::Menus().shown_tree->ForEachNode([&](MenuNode& node) {
      if (node.factory_type() == toolkit::FactoryType::kTextInput) field = &node;
    });
    ASSERT_TRUE(field && field->view());
    const graphics::IntRect bounds = field->view()->GetBounds();
    firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
    Settle();
    ASSERT_TRUE(Pad().active);
  }
};

TEST_F(ConsoleWindow, AClickedFieldBringsThePadUpInTheWindow) {
  OpenPadWithTheSearchField();
  const Screen pad = Where();
  EXPECT_FALSE(frontend::IsPointInRedirectWindow(pad.x, pad.y + pad.height / 2));  // The edge.
  EXPECT_TRUE(frontend::IsPointInRedirectWindow(pad.x + 1, pad.y + 1));
  EXPECT_FALSE(frontend::IsPointInRedirectWindow(pad.x + pad.width, pad.y + 1));
  // The pad drew itself: what the window holds is not all one colour.
  std::vector<BltPixel> read(pad.width * pad.height);
  ASSERT_OK(Blt(read, EfiBltVideoToBltBuffer, pad.x, pad.y, pad.width, pad.height));
  const auto differs = [&](const BltPixel& p) { return std::memcmp(&p, &read[0], sizeof p) != 0; };
  EXPECT_TRUE(std::ranges::any_of(read, differs));
  SaveScreenshot(firmware.display(), "console_window");
}

TEST_F(ConsoleWindow, BltsReplaceOrPatchThePictureAndNeverReachBeyondIt) {
  OpenPadWithTheSearchField();
  const Screen pad = Where();
  std::vector<BltPixel> full(pad.width * pad.height, BltPixel{1, 2, 3, 0});
  ASSERT_OK(Blt(full, EfiBltBufferToVideo, pad.x, pad.y, pad.width, pad.height));
  std::vector<BltPixel> patch(4, BltPixel{9, 9, 9, 0});
  ASSERT_OK(Blt(patch, EfiBltBufferToVideo, pad.x + 3, pad.y + 5, 2, 2));

  std::vector<BltPixel> read(3 * 3);
  ASSERT_OK(Blt(read, EfiBltVideoToBltBuffer, pad.x + 2, pad.y + 4, 3, 3));
  std::vector<uint8_t> blues;
  for (const BltPixel& pixel : read) blues.push_back(pixel.Blue);
  EXPECT_THAT(blues, testing::ElementsAre(1, 1, 1, 1, 9, 9, 1, 9, 9));

  // A rectangle that reaches past the picture is refused either way.
  EXPECT_EQ(Blt(patch, EfiBltBufferToVideo, pad.x + pad.width - 1, pad.y, 2, 2),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(Blt(read, EfiBltVideoToBltBuffer, pad.x - 1, pad.y, 3, 3), EFI_INVALID_PARAMETER);

  // On the screen, and gone once a Blt without pixels hides the window.
  constexpr uint32_t kPatchColour = 0x090909;
  Settle();
  EXPECT_EQ(firmware.display().Pixel(pad.x + 3, pad.y + 5), kPatchColour);
  std::vector<BltPixel> none;
  ASSERT_OK(Blt(none, EfiBltBufferToVideo, pad.x, pad.y, pad.width, pad.height));
  Settle();
  EXPECT_NE(firmware.display().Pixel(pad.x + 3, pad.y + 5), kPatchColour);
}

TEST_F(ConsoleWindow, TheFrameDragsThePadAndThePictureKeepsTheButtons) {
  OpenPadWithTheSearchField();
  const Screen before = Where();
  // The frame's title lies above the picture.
  firmware.pointer().MoveTo(before.x + before.width / 2, before.y - 8);
  Settle();
  firmware.pointer().Press();
  Settle();
  firmware.pointer().MoveTo(before.x + before.width / 2 - 100, before.y - 108);
  Settle();
  firmware.pointer().Lift();
  Settle();
  const Screen after = Where();
  EXPECT_EQ(after.x + 100, before.x);
  EXPECT_EQ(after.y + 100, before.y);

  // A click on the picture reaches nothing of setup's: the search stays open with its field.
  MenuNode* search = frontend::Menus().shown_tree.get();
  firmware.pointer().Click(after.x + after.width / 2, after.y + after.height / 2);
  Settle();
  EXPECT_EQ(frontend::Menus().shown_tree.get(), search);
  EXPECT_TRUE(Pad().active);
}

TEST_F(ConsoleWindow, APopUpPutsThePadAwayAndTheNextPageBringsItBack) {
  EnterSetup();
  // The board's pad shows itself as soon as it is connected.
  ASSERT_OK(frontend::OpenRedirectWindow());
  ASSERT_TRUE(Pad().active);
  std::array<frontend::MenuTree, 2> popups;
  for (frontend::MenuTree& popup : popups) {
    popup = frontend::BuildMenuTree(kPopUpLayout);
    popup->is_popup = true;
    // A pop-up over a pop-up keeps it away too.
    frontend::ShowMenuTree(popup.get());
    Settle();
    EXPECT_FALSE(Pad().active);
  }
  frontend::ShowMenuTree(frontend::AdvancedModeTree());
  Settle();
  ASSERT_TRUE(Pad().active);
  const Screen pad = Where();
  EXPECT_TRUE(frontend::IsPointInRedirectWindow(pad.x + 1, pad.y + 1));

  // The front page is one of them.
  frontend::ShowFrontPage(frontend::FrontPageShow::kMakeCurrent);
  Settle();
  EXPECT_FALSE(Pad().active);
  frontend::ShowMenuTree(frontend::AdvancedModeTree());
  Settle();
  EXPECT_TRUE(Pad().active);
}

TEST_F(ConsoleWindow, APadThatAFieldBroughtUpStaysAwayOnceTheFieldIsGone) {
  OpenPadWithTheSearchField();
  frontend::MenuNode* search = frontend::Menus().shown_tree.get();
  frontend::MenuTree popup = frontend::BuildMenuTree(kPopUpLayout);
  popup->is_popup = true;
  frontend::ShowMenuTree(popup.get());
  Settle();
  EXPECT_FALSE(Pad().active);
  frontend::ShowMenuTree(search);
  Settle();
  Press(kEscapeKey);
  ASSERT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
  EXPECT_FALSE(Pad().active);
}

// Leaving a form without saving puts the entry language back and stops what the driver shows; the
// next page does not bring it back.
TEST_F(ConsoleWindow, LeavingWithoutSavingStopsThePad) {
  EnterSetup();
  ASSERT_OK(frontend::OpenRedirectWindow());
  ASSERT_TRUE(Pad().active);
  frontend::RestoreSetupLanguage();
  EXPECT_FALSE(Pad().active);
  frontend::ShowMenuTree(frontend::AdvancedModeTree());
  Settle();
  EXPECT_FALSE(Pad().active);
}

}  // namespace
}  // namespace vorn::test
