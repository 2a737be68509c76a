// The flash utility as a user meets it: asked for at the last start, it opens at once and walks
// the stick's folders; F12 writes the screen to the stick.
#include "frontend/screens/flash_page.h"

#include <gmock/gmock.h>

#include "board/flash/board_flash.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/update_method.h"
#include "platform/base/text.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/abi/hob.h"
#include "resources/theme/palette.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/flash_utility_test.h"
#include "tests/system/support/board_system.h"
#include "tests/update/support/scripted_flash.h"
#include "toolkit/core/application.h"

namespace vorn::test {
namespace {

using frontend::MenuNode;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr frontend::ItemId kPathLine = frontend::flash_page::kPathLine;
constexpr frontend::ItemId kFolderFrame = frontend::flash_page::kFolderFrame;
constexpr frontend::ItemId kDriveList = frontend::flash_page::kDriveList;
constexpr frontend::ItemId kFolderList = frontend::flash_page::kFolderList;
constexpr frontend::ItemId kRunningModel = frontend::flash_page::kRunningModel;
constexpr frontend::ItemId kRunningVersion = frontend::flash_page::kRunningVersion;
constexpr frontend::ItemId kRunningDate = frontend::flash_page::kRunningDate;
constexpr frontend::ItemId kStickArt = frontend::flash_page::kStickArt;

class FlashPage : public FlashUtilityTest {
 protected:
  // Storage it is, and the first drive, as a user would choose.
  void OpenFromTheLastStart() {
    OpenUnderTheMethodPopup();
    Press(kEnterKey);
    Press(kEnterKey);
    ASSERT_EQ(ShownRoot(), kFlashRoot);
    Press(kEnterKey);
  }

  static MenuNode& Node(frontend::ItemId id) { return (*frontend::Menus().current_tree.get())[id]; }
  static std::string NodeText(frontend::ItemId id) {
    const auto* text = std::get_if<std::u16string>(&Node(id).item().value);
    return text ? Narrow(*text) : "";
  }
  static std::string PathLine() { return NodeText(kPathLine); }
  static std::vector<std::string> FolderItems() {
    std::vector<std::string> items;
    if (const auto* list = std::get_if<toolkit::OneOfList>(&Node(kFolderList).item().data))
      for (const std::u16string& option : list->options) items.push_back(Narrow(option));
    return items;
  }
};

TEST_F(FlashPage, OpensOnceWhenAskedForAndWalksTheSticksFolders) {
  stick.Put(u"\\BIOS\\Q9ULTRA.CAP", Bytes(64, 0x5A));
  stick.Put(u"\\notes.txt", Bytes(3, 'x'));
  OpenFromTheLastStart();
  SaveScreenshot(firmware.display(), "flash_page");
  EXPECT_EQ(firmware.variables().Get(kEnterQvUpdate), Bytes{0});

  EXPECT_THAT(PathLine(), HasSubstr(":\\"));
  const std::vector<std::string> root = FolderItems();
  ASSERT_EQ(root.size(), 1u);  // The text file is not an image.
  EXPECT_THAT(root[0], HasSubstr("<DIR>        BIOS"));
  // However few its rows, the list fills its panel.
  const toolkit::CView* list = Node(kFolderList).view();
  const toolkit::CView* panel = Node(kFolderFrame).view();
  ASSERT_TRUE(list && panel);
  EXPECT_GT(list->GetHeight(), panel->GetHeight() * 3 / 4);

  Press(kEnterKey);
  EXPECT_THAT(PathLine(), HasSubstr("\\BIOS\\"));
  const std::vector<std::string> inside = FolderItems();
  EXPECT_THAT(inside, Contains(HasSubstr("Q9ULTRA.CAP")));
  EXPECT_THAT(inside, Contains(HasSubstr("<DIR>        ..")));
  SaveScreenshot(firmware.display(), "flash_page_folder");
}

TEST_F(FlashPage, NamesTheRunningFirmwareAndOffersTheInternetOffline) {
  OpenUnderTheMethodPopup();
  SaveScreenshot(firmware.display(), "flash_page_method");
  EXPECT_THAT(ShownTexts(), Contains("Please select the BIOS update method."));
  Press(kEnterKey);
  Press(kEnterKey);
  EXPECT_EQ(NodeText(kRunningModel), "Model:  ZELTA Q9-ULTRA");
  EXPECT_EQ(NodeText(kRunningVersion), "Version:  4207");
  EXPECT_EQ(NodeText(kRunningDate), "Date: 12/07/2018");
  EXPECT_THAT(ShownTexts(), Contains("Internet (Offline)"));
  EXPECT_TRUE(Node(kStickArt).view()->IsVisible());
}

// One press only chooses a method; the choice must still show once the focus has gone to Next.
TEST_F(FlashPage, TheMethodChosenByOnePressKeepsTheAccentWhenTheFocusMovesOn) {
  constexpr frontend::ItemId kStorageChoice = frontend::update_method::kStorage;
  constexpr frontend::ItemId kInternetChoice = frontend::update_method::kInternet;
  const auto text_color = [](frontend::ItemId id) {
    const toolkit::CControl* button = (*frontend::Menus().shown_tree.get())[id].widget();
    return button ? button->style().text.normal : 0;
  };
  OpenUnderTheMethodPopup();
  EXPECT_EQ(text_color(kStorageChoice), text_color(kInternetChoice));
  Press(kEnterKey);
  Press(ScanKey(SCAN_RIGHT));
  ASSERT_EQ(ShownRoot(), kMethodPopup);
  EXPECT_EQ(text_color(kStorageChoice), theme::kBrightAccent);
  EXPECT_NE(text_color(kInternetChoice), theme::kBrightAccent);
  Press(kEnterKey);  // The other method, chosen in its place.
  ASSERT_EQ(ShownRoot(), kMethodPopup);
  EXPECT_EQ(text_color(kInternetChoice), theme::kBrightAccent);
  EXPECT_NE(text_color(kStorageChoice), theme::kBrightAccent);
}

// The same board takes the stick's picture off the page.
TEST_F(FlashPage, ABoardWithoutTheInternetHasNeitherTheButtonNorThePopup) {
  SIBoardItemControl items{};
  items.internet_update = 0;
  items.board_item = 1;
  firmware.variables().Put(kBoardItemControlVariable, AsBytes(items));
  firmware.variables().Put(kEnterQvUpdate, Bytes{1});
  BootBoard();
  ASSERT_TRUE(firmware.processor().RunUntil([] { return ShownRoot() == kFlashRoot; }));
  Settle();
  EXPECT_EQ(ShownRoot(), kFlashRoot);
  EXPECT_EQ(Node(kFlashRoot).FindNodeById(kInternetButton), nullptr);
  EXPECT_EQ(Node(kFlashRoot).FindNodeById(kStickArt), nullptr);
  // Nothing lies in the first volume's root, so the focus waits on the drives, where it shows.
  ASSERT_TRUE(FolderItems().empty());
  EXPECT_EQ(toolkit::App().GetFocusedView(), Node(kDriveList).view());
}

TEST_F(FlashPage, LeavingAsksAndBringsBackSetup) {
  OpenFromTheLastStart();
  Press(ScanKey(SCAN_ESC));
  SaveScreenshot(firmware.display(), "flash_page_leave");
  ASSERT_NE(ShownRoot(), kFlashRoot);
  // Esc answers No, and the page stays.
  Press(ScanKey(SCAN_ESC));
  EXPECT_EQ(ShownRoot(), kFlashRoot);
  Press(ScanKey(SCAN_ESC));
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
  EXPECT_FALSE(firmware.processor().reset());
}

TEST_F(FlashPage, LeavingAfterARecoveryStartResets) {
  firmware.SetBootMode(BOOT_IN_RECOVERY_MODE);
  BootBoard();
  ASSERT_TRUE(firmware.processor().RunUntil([] { return ShownRoot() == kFlashRoot; }));
  Settle();
  Press(kEscapeKey);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_EQ(firmware.processor().reset(), EfiResetCold);
}

TEST_F(FlashPage, RefusesAFileThatIsNoImageAndStaysOnThePage) {
  stick.Put(u"\\JUNK.CAP", Bytes(4096, 0xA7));
  OpenFromTheLastStart();
  Press(kEnterKey);
  EXPECT_THAT(ShownTexts(), Contains("Do you want to read this file?"));
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  SaveScreenshot(firmware.display(), "flash_page_refused");
  EXPECT_THAT(ShownTexts(), Contains("Selected file is not a UEFI BIOS!"));
  Press(kEnterKey);
  EXPECT_EQ(ShownRoot(), kFlashRoot);
  EXPECT_THAT(PathLine(), HasSubstr("fs0:\\"));
}

TEST_F(FlashPage, F12WritesTheScreenToTheChosenStickAndNotToTheDiskBetween) {
  // Handles: the first stick, the disk, the second stick; the picker counts sticks only.
  MemoryVolume& disk = firmware.AttachVolume(SataDevicePath(0));
  MemoryVolume& second = firmware.AttachVolume(UsbDevicePath(2));
  OpenFromTheLastStart();
  Press(ScanKey(SCAN_F12));
  EXPECT_THAT(ShownTexts(), Contains("Please select the USB flash drive"));
  SaveScreenshot(firmware.display(), "screenshot_picker");
  Press(ScanKey(SCAN_DOWN));
  Press(kEnterKey);
  const std::vector<std::u16string> files = second.List();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(Narrow(files[0]), testing::MatchesRegex("[0-9]{12}\\.BMP"));
  EXPECT_THAT(ShownTexts(), Contains("Screen Capture Successfully"));
  EXPECT_THAT(ShownTexts(), Contains("Image saved in fs2:\\" + Narrow(files[0])));
  Press(kEnterKey);
  EXPECT_EQ(ShownRoot(), kFlashRoot);
  const Bytes* picture = second.Find(u"\\" + files[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->size(), 3145782u);
  EXPECT_TRUE(disk.List().empty());
  EXPECT_TRUE(stick.List().empty());
}

TEST_F(FlashPage, F12TellsWhyTheStickTookNoPicture) {
  struct Case {
    const char* name;
    bool read_only;
    size_t capacity;
    const char* text;
  };
  for (const Case& c : {
           Case{"cannot create", true, 64 * kMiB,
                "USB flash drive with NTFS format is not supported."},
           Case{"full", false, kMiB, "USB flash drive is out of resources."},
       }) {
    SCOPED_TRACE(c.name);
    stick.read_only = c.read_only;
    stick.capacity = c.capacity;
    if (ShownRoot() != kFlashRoot) OpenFromTheLastStart();
    Press(ScanKey(SCAN_F12));
    Press(kEnterKey);
    EXPECT_THAT(ShownTexts(), Contains("Screen Capture Failed"));
    EXPECT_THAT(ShownTexts(), Contains(c.text));
    Press(kEnterKey);
    EXPECT_EQ(ShownRoot(), kFlashRoot);
  }
}

TEST_F(FlashPage, F12WithoutAStickSaysSo) {
  stick.Unplug();
  OpenUnderTheMethodPopup();
  Press(kEnterKey);
  Press(kEnterKey);
  Press(ScanKey(SCAN_F12));
  EXPECT_THAT(ShownTexts(), Contains("Screen Capture Failed"));
  Press(kEnterKey);
  EXPECT_EQ(ShownRoot(), kFlashRoot);
}

class FlashingFromThePage : public FlashPage {
 protected:
  void PutImage() { stick.Put(u"\\Q9.CAP", ImageWith(flash, "03/04/2019")); }

  // From the folder list through both questions, answering Yes.
  void ChooseAndConfirm() {
    Press(kEnterKey);
    Press(ScanKey(SCAN_LEFT));
    Press(kEnterKey);
    EXPECT_THAT(ShownTexts(), Contains(HasSubstr("Model: ZELTA Q9-ULTRA")));
    Press(ScanKey(SCAN_LEFT));
    Press(kEnterKey);
  }

  CurrentScriptedFlash flash;
};

// The running firmware is this build, whatever flash driver is there: one that an image brought
// describes that image.
TEST_F(FlashingFromThePage, TheRunningFirmwaresModelIsTheBuildsAndNotTheDrivers) {
  flash.info.model = "IMAGE'S DRIVER";
  firmware.Install(flash.protocol);
  OpenUnderTheMethodPopup({"running_flash"});
  EXPECT_EQ(NodeText(kRunningModel), "Model:  ZELTA Q9-ULTRA");
}

TEST_F(FlashingFromThePage, AFailedWriteShowsTheDriversTextAndTheKeysStillWork) {
  flash.flash_answer = 1;
  PutImage();
  OpenFromTheLastStart();
  ChooseAndConfirm();
  EXPECT_EQ(flash.Writes(), 1u);
  SaveScreenshot(firmware.display(), "flash_page_write_failed");
  EXPECT_THAT(ShownTexts(), Contains("BIOS update failed!"));
  EXPECT_THAT(ShownTexts(), Contains("Flash part not erased"));
  EXPECT_FALSE(firmware.console().input_locked);
  Press(kEnterKey);
  EXPECT_EQ(ShownRoot(), kFlashRoot);
  Press(kEscapeKey);
  EXPECT_THAT(ShownTexts(), Contains("Do you want to leave QV Flash 3?"));
}

TEST_F(FlashingFromThePage, ASuccessfulWriteTellsAndResets) {
  PutImage();
  OpenFromTheLastStart();
  ChooseAndConfirm();
  EXPECT_EQ(flash.Writes(), 1u);
  ASSERT_TRUE(firmware.processor().RunUntil([] {
    return testing::Value(ShownTexts(), Contains("Update successfully! System will be reset!"));
  }));
  SaveScreenshot(firmware.display(), "flash_page_updated");
  firmware.processor().RunFor(6s);
  EXPECT_EQ(firmware.processor().reset(), EfiResetCold);
}

// The board's own flash driver judges the files, as it would on the machine.
class RefusingFromThePage : public FlashPage {
 protected:
  Bytes ImageFor(std::string_view model) {
    return BoardImage(firmware.programs().Define(board::StartFlashDriver), model, "03/04/2019");
  }
  // Through the question to read the file, answering Yes.
  void Choose() {
    Press(kEnterKey);
    Press(ScanKey(SCAN_LEFT));
    Press(kEnterKey);
  }
};

// A cut file no longer says where its volume starts, so no driver is found in it.
TEST_F(RefusingFromThePage, ACutFileAndAnotherBoardsImageAreEachRefusedWithTheirText) {
  Bytes cut = ImageFor(kBoardModel);
  cut.resize(cut.size() - 4096);
  stick.Put(u"\\A_CUT.CAP", cut);
  stick.Put(u"\\B_OTHER.CAP", ImageFor("OTHER BOARD"));
  OpenFromTheLastStart();
  for (const char* refusal :
       {"Selected file is not a UEFI BIOS!", "Selected file is not a proper BIOS!"}) {
    SCOPED_TRACE(refusal);
    Choose();
    EXPECT_THAT(ShownTexts(), Contains(refusal));
    Press(kEnterKey);
    EXPECT_EQ(ShownRoot(), kFlashRoot);
    Press(ScanKey(SCAN_DOWN));
  }
  EXPECT_THAT(ShownTexts(), Not(Contains(HasSubstr("OTHER BOARD"))));
}

TEST_F(RefusingFromThePage, AStickPulledWhileTheFileIsReadIsAFailedRead) {
  stick.Put(u"\\Q9.CAP", ImageFor(kBoardModel));
  OpenFromTheLastStart();
  Press(kEnterKey);
  ASSERT_THAT(ShownTexts(), Contains("Do you want to read this file?"));
  // The file opens; the stick is gone by the time its bytes are asked for.
  const size_t open_before = stick.open_files();
  stick.on_access = [this, open_before]() -> EFI_STATUS {
    return stick.open_files() > open_before ? EFI_NO_MEDIA : EFI_SUCCESS;
  };
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_THAT(ShownTexts(), Contains("Reading failed!"));
  Press(kEnterKey);
  EXPECT_EQ(ShownRoot(), kFlashRoot);
}

}  // namespace
}  // namespace vorn::test
