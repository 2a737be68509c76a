// F8 at the logo: the boot entries, then "Enter Setup", before any of setup's pages.
#include "frontend/screens/boot_menus.h"

#include <gmock/gmock.h>

#include "engine/core/flow_state.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "platform/base/text.h"
#include "platform/protocols/board_variables.h"
#include "post/boot/boot_entries.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/loaders_on_board.h"

namespace vorn::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class PostBootMenu : public LoadersOnBoard {
 protected:
  // Until the list is up.
  void PressF8AtTheLogo() {
    BootBoard();
    firmware.keyboard().Press(ScanKey(SCAN_F8));
    ASSERT_TRUE(firmware.processor().RunUntil([] { return frontend::IsModalRunning(); }));
    Settle();
  }

  static bool SetupIsOpen() { return frontend::IsShown(frontend::AdvancedModeTree()); }

  // The texts of the list in front.
  static std::vector<std::u16string> ListedTexts() {
    std::vector<std::u16string> texts;
    ShownTree()->ForEachNode([&](frontend::MenuNode& node) {
      auto* item = dynamic_cast<frontend::FrontEndItem*>(&node.descriptor());
      const toolkit::Value value = item ? item->GetDescriptorValue() : toolkit::Value();
      if (const auto* text = std::get_if<std::u16string>(&value)) texts.push_back(*text);
    });
    return texts;
  }
};

// Each entry is named with its device's kind, as the other boot pages name it.
TEST_F(PostBootMenu, TheListNamesEachEntryWithItsDevicesKind) {
  PutLoaderOptions({1, 2});
  PressF8AtTheLogo();
  EXPECT_THAT(ListedTexts(), testing::IsSupersetOf({u"Loader 1 (64MB)  \u00B7  Hard disk",
                                                    u"Loader 2 (64MB)  \u00B7  Hard disk"}));
  Press(kEscapeKey);
  ASSERT_TRUE(firmware.processor().RunUntil(SetupIsOpen));
}

// A pick boots that entry, then the others in turn; they all come back, so setup opens after.
// Esc boots from the first. "Enter Setup" boots nothing.
TEST_F(PostBootMenu, APickBootsThatEntryThenTheRestAndEnterSetupBootsNothing) {
  struct Case {
    const char* name;
    std::vector<KeyRecord> keys;
    std::vector<uint16_t> launched;
  };
  const Case cases[] = {
      {"second", {ScanKey(SCAN_DOWN), kEnterKey}, {2, 1, 3}},
      {"escape", {kEscapeKey}, {1, 2, 3}},
      {"setup", {ScanKey(SCAN_DOWN), ScanKey(SCAN_DOWN), ScanKey(SCAN_DOWN), kEnterKey}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    launches.clear();
    PutLoaderOptions({1, 2, 3});
    PressF8AtTheLogo();
    SaveScreenshot(firmware.display(), std::string("post_boot_menu_") + c.name);
    for (const KeyRecord& key : c.keys) Press(key);
    ASSERT_TRUE(firmware.processor().RunUntil(SetupIsOpen));
    EXPECT_THAT(launches, ElementsAreArray(c.launched));
    firmware.processor().Stop();
    firmware.PowerCycle();
  }
}

TEST_F(PostBootMenu, AnInactiveOptionIsNeitherListedNorBooted) {
  PutLoaderOptions({1, 2, 3});
  SetAttributes(2, 0);
  PressF8AtTheLogo();
  Press(ScanKey(SCAN_DOWN));
  Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil(SetupIsOpen));
  EXPECT_THAT(launches, ElementsAre(3, 1));
}

// Easy mode's pop-up lists only what can boot: not the disabled option, not the hidden one. A pick
// is the n-th of those; Esc and the list's cancel boot nothing.
TEST_F(PostBootMenu, ThePopUpMapsAPickToItsEntryAndEscBootsNothing) {
  PutLoaderOptions({1, 2, 3, 4, 5});
  SetAttributes(2, 0);
  SetAttributes(5, kActive | kHidden);
  EnterSetup();
  std::vector<std::u16string> names;
  ASSERT_OK(frontend::BootOverrideMenuCallback(names, frontend::kFillList));
  ASSERT_EQ(names.size(), 3u);
  EXPECT_TRUE(names[2].starts_with(u"Loader 4")) << Narrow(names[2]);

  const frontend::MenuNode* window = frontend::AdvancedModeTree();
  frontend::ShowBootOverrideMenu();
  Settle();
  Press(kEscapeKey);
  EXPECT_TRUE(frontend::IsShown(window));
  frontend::ShowBootOverrideMenu();
  Settle();
  ASSERT_OK(frontend::BootOverrideMenuCallback(names, frontend::kCancelList));
  Settle();
  EXPECT_TRUE(frontend::IsShown(window));
  EXPECT_THAT(launches, testing::IsEmpty());

  frontend::ShowBootOverrideMenu();
  Settle();
  SaveScreenshot(firmware.display(), "boot_override_popup");
  Press(ScanKey(SCAN_DOWN), 2);
  Press(kEnterKey);
  EXPECT_THAT(launches, ElementsAre(4));
  EXPECT_TRUE(frontend::IsShown(window));
  EXPECT_EQ(frontend::BootOverrideMenuCallback(names, 3), EFI_INVALID_PARAMETER);
}

// A pick that does not start is told once, with the firmware's status: a loader that is missing by
// setup's own box, one that Secure Boot refuses by that box alone. One that ran and came back is
// not told.
struct RefusedPick {
  const char* name;
  EFI_STATUS refusal;
  std::vector<std::string> boxes;  // A text of each box that is shown, in turn.
};

class APickThatDoesNotStart : public PostBootMenu,
                              public testing::WithParamInterface<RefusedPick> {};

TEST_P(APickThatDoesNotStart, IsToldOnce) {
  const RefusedPick& pick = GetParam();
  refused = {{2, pick.refusal}};
  PutLoaderOptions({1, 2});
  EnterSetup();
  const frontend::MenuNode* window = frontend::AdvancedModeTree();
  frontend::ShowBootOverrideMenu();
  Settle();
  Press(ScanKey(SCAN_DOWN));
  Press(kEnterKey);
  // Each box in turn, in setup's window or on the text console, answered with Enter; then setup's
  // window is back with no further box.
  for (const std::string& text : pick.boxes) {
    ASSERT_TRUE(firmware.processor().RunUntil([&] {
      return testing::Value(ShownTexts(), testing::Contains(text)) ||
             firmware.console().Shows(Widen(text));
    })) << text;
    SaveScreenshot(firmware.display(), std::string("boot_pick_") + pick.name);
    Press(kEnterKey);
  }
  ASSERT_TRUE(firmware.processor().RunUntil([window] { return frontend::IsShown(window); }));
  Settle();
  EXPECT_TRUE(frontend::IsShown(window));
  EXPECT_FALSE(frontend::IsModalRunning());
  EXPECT_EQ(launches.size(), pick.refusal == EFI_SUCCESS ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, APickThatDoesNotStart,
    testing::Values(RefusedPick{"started", EFI_SUCCESS, {}},
                    RefusedPick{"missing",
                                EFI_NOT_FOUND,
                                {"The boot entry could not be started (EFI_NOT_FOUND)."}},
                    RefusedPick{"untrusted", EFI_SECURITY_VIOLATION, {"Secure Boot Violation"}}),
    [](const auto& info) { return std::string(info.param.name); });

// F8 opens the pop-up only over easy mode's page, and only where the board's item control lets it.
TEST_F(PostBootMenu, F8OpensThePopUpOnlyOverEasyModeWhereTheBoardAllowsIt) {
  PutLoaderOptions({1, 2});
  EnterSetup();
  frontend::MenuNode* window = frontend::AdvancedModeTree();
  const struct {
    const char* name;
    std::optional<uint8_t> allowed;  // None: no such variable.
    frontend::MenuNode* easy_mode;
    bool opens;
  } cases[] = {
      {"allowed over easy mode", 1, window, true},
      {"not allowed", 0, window, false},
      {"another page", 1, nullptr, false},
      {"no item control", std::nullopt, window, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.allowed) {
      SIBoardItemControl items{};
      items.boot_override_key = *c.allowed;
      firmware.variables().Put(kBoardItemControlVariable, AsBytes(items));
    } else {
      firmware.variables().Erase(kBoardItemControlVariable);
    }
    frontend::SetEasyModeTree(c.easy_mode);
    frontend::BootOverrideKeyHandler();
    Settle();
    EXPECT_EQ(!frontend::IsShown(window), c.opens);
    frontend::CloseBootOverrideMenu();
    Settle();
    ASSERT_TRUE(frontend::IsShown(window));
  }
  EXPECT_THAT(launches, testing::IsEmpty());
}

}  // namespace
}  // namespace vorn::test
