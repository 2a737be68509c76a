// The settings profiles on a stick, opened from the tools page as a user opens them: F2 saves a
// profile, choosing it loads it back, Control+F2 writes the settings as text.
#include "frontend/screens/profile_page.h"

#include <gmock/gmock.h>

#include "board/forms/question_callbacks.h"
#include "board/forms/user_profile.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/window_state.h"
#include "platform/base/text.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "tests/firmware/file_system.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "utilities/setup_access.h"

namespace vorn::test {
namespace {

using frontend::MenuNode;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr frontend::ItemId kProfileRoot = frontend::profile_page::kRoot;
constexpr size_t kProfileSize = sizeof(board::UserProfileHeader) + kSetupVariableSize;
constexpr size_t kFastBoot = 4;  // A byte of `Setup` that nothing else changes meanwhile.
constexpr frontend::ItemId kStickArt = frontend::profile_page::kStickArt;
constexpr frontend::ItemId kPathLine = frontend::profile_page::kPathLine;
constexpr frontend::ItemId kFolderList = frontend::profile_page::kFolderList;

class ProfilePage : public SetupOnBoard {
 protected:
  static frontend::ItemId ShownRoot() {
    const MenuNode* shown = frontend::Menus().shown_tree.get();
    return shown ? shown->id() : frontend::kNoItem;
  }

  static EFI_QUESTION_ID FocusedQuestion() {
    const frontend::ControlPtr control = FocusedControl();
    return control ? control->question_id : 0;
  }

  // The tools tab, down to the profiles' button, and Enter.
  void OpenFromTheToolsPage() {
    EnterSetup();
    const frontend::PagePtr tools = frontend::FindBoardPage(board_form::kTools);
    ASSERT_TRUE(tools);
    frontend::SelectTabPage(tools->page_id);
    Settle();
    Press(ScanKey(SCAN_DOWN));
    for (int step = 0; step < 30 && FocusedQuestion() != board::kUserProfileQuestion; ++step)
      Press(ScanKey(SCAN_DOWN));
    ASSERT_EQ(FocusedQuestion(), board::kUserProfileQuestion);
    Press(kEnterKey);
    ASSERT_TRUE(firmware.processor().RunUntil([] { return ShownRoot() == kProfileRoot; }));
    Settle();
  }

  void SaveAs(KeyRecord key, std::u16string_view name) {
    Press(key);
    firmware.keyboard().Type(name);
    Press(kEnterKey);
  }
  // Left moves to Yes.
  void AnswerYes() {
    Press(ScanKey(SCAN_LEFT));
    Press(kEnterKey);
  }

  static uint8_t& CachedSetupByte(size_t offset) {
    auto cached = utilities::FindCachedVariable(kSetupVariable);
    EXPECT_TRUE(cached);
    return cached->data()[offset];
  }

  std::vector<std::string> StickFiles() const {
    std::vector<std::string> names;
    for (const std::u16string& name : stick.List()) names.push_back(Narrow(name));
    return names;
  }

  static std::vector<std::string> FolderItems() {
    std::vector<std::string> items;
    if (const auto* list = std::get_if<toolkit::OneOfList>(&ShownNode(kFolderList)->item().data))
      for (const std::u16string& option : list->options) items.push_back(Narrow(option));
    return items;
  }

  // The folder list starts at its top each time it is filled.
  void Choose(std::u16string_view name) {
    const std::vector<std::string> items = FolderItems();
    const auto found = std::ranges::find_if(
        items, [&](const std::string& item) { return item.ends_with(Narrow(name)); });
    ASSERT_NE(found, items.end()) << Narrow(name);
    for (auto step = items.begin(); step != found; ++step) Press(ScanKey(SCAN_DOWN));
    Press(kEnterKey);
  }

  MemoryVolume& stick = firmware.AttachVolume(UsbDevicePath(1));
};

TEST_F(ProfilePage, F2SavesAProfileAndLoadingItBringsTheSettingsBack) {
  OpenFromTheToolsPage();
  SaveScreenshot(firmware.display(), "profile_page");
  const uint8_t before = CachedSetupByte(kFastBoot);
  SaveAs(ScanKey(SCAN_F2), u"ONE");
  EXPECT_THAT(ShownTexts(), Contains(HasSubstr("BIOS settings saved: fs0:\\ONE.CMO")));
  Press(kEnterKey);
  const Bytes* saved = stick.Find(u"\\ONE.CMO");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->size(), kProfileSize);
  EXPECT_THAT(StickFiles(), Not(Contains(HasSubstr(".part"))));

  CachedSetupByte(kFastBoot) = before ^ 1;
  Press(kEnterKey);  // The folder list shows the new profile first.
  EXPECT_THAT(ShownTexts(), Contains("Do you want to load the BIOS settings?"));
  AnswerYes();
  EXPECT_THAT(ShownTexts(), Contains("BIOS settings loaded successfully!"));
  EXPECT_EQ(CachedSetupByte(kFastBoot), before);
  Press(kEnterKey);
  EXPECT_EQ(ShownRoot(), kProfileRoot);
}

TEST_F(ProfilePage, ADamagedOrForeignProfileIsRefusedWithItsReasonAndChangesNothing) {
  OpenFromTheToolsPage();
  SaveAs(ScanKey(SCAN_F2), u"ONE");
  Press(kEnterKey);
  const Bytes good = *stick.Find(u"\\ONE.CMO");
  const uint8_t before = CachedSetupByte(kFastBoot);

  struct Case {
    size_t offset;  // The byte that is changed.
    const char* reason;
  };
  const Case kCases[] = {
      {sizeof(board::UserProfileHeader) + kFastBoot, "(File has been damaged)"},
      {offsetof(board::UserProfileHeader, platform), "(File is not for this platform)"},
      {offsetof(board::UserProfileHeader, cpu_family), "(File is not for this CPU family)"},
      {offsetof(board::UserProfileHeader, control_version),
       "(File is not for this control version)"},
  };
  for (const Case& c : kCases) {
    Bytes changed = good;
    changed[c.offset] ^= 1;
    stick.Put(u"\\ONE.CMO", changed);
    Press(kEnterKey);
    AnswerYes();
    EXPECT_THAT(ShownTexts(), Contains(HasSubstr(c.reason))) << c.reason;
    EXPECT_EQ(CachedSetupByte(kFastBoot), before);
    Press(kEnterKey);
  }
}

TEST_F(ProfilePage, AFullStickKeepsTheOldProfile) {
  const Bytes old(kProfileSize, 0x5A);
  stick.Put(u"\\ONE.CMO", old);
  stick.capacity = kProfileSize + kProfileSize / 2;
  OpenFromTheToolsPage();
  SaveAs(ScanKey(SCAN_F2), u"ONE");
  EXPECT_THAT(ShownTexts(), Contains("VORN User Profile failed to save the profile."));
  Press(kEnterKey);
  ASSERT_TRUE(stick.Find(u"\\ONE.CMO"));
  EXPECT_EQ(*stick.Find(u"\\ONE.CMO"), old);
  EXPECT_THAT(StickFiles(), Not(Contains(HasSubstr(".part"))));
}

// The path holds 349 characters: a folder or a typed name that would not fit is refused, and the
// path stays where it was.
// Without the board's bytes nothing is written: the old profile stays.
TEST_F(ProfilePage, AProfileTheBoardCannotMakeKeepsTheOldFile) {
  const Bytes old(kProfileSize, 0x5A);
  stick.Put(u"\\ONE.CMO", old);
  OpenFromTheToolsPage();
  Press(ScanKey(SCAN_F2));
  firmware.keyboard().Type(u"ONE");
  firmware.pool().FailAfter(0);  // The board's buffer for the profile.
  Press(kEnterKey);
  EXPECT_THAT(ShownTexts(), Contains("VORN User Profile failed to save the profile."));
  Press(kEnterKey);
  ASSERT_TRUE(stick.Find(u"\\ONE.CMO"));
  EXPECT_EQ(*stick.Find(u"\\ONE.CMO"), old);
  EXPECT_THAT(StickFiles(), Not(Contains(HasSubstr(".part"))));
}

TEST_F(ProfilePage, AFolderOrNameBeyondThePathsRoomIsRefused) {
  const std::u16string outer(200, u'O');
  const std::u16string inner(130, u'I');
  const std::u16string deepest(20, u'D');
  stick.Put(u"\\" + outer + u"\\" + inner + u"\\" + deepest + u"\\A.CMO", Bytes(1, 0));
  OpenFromTheToolsPage();
  Choose(outer);
  Choose(inner);
  const std::string path = TextOf(kPathLine);
  ASSERT_THAT(path, HasSubstr(Narrow(inner) + "\\"));
  Choose(deepest);
  EXPECT_EQ(TextOf(kPathLine), path);
  EXPECT_EQ(ShownRoot(), kProfileRoot);

  SaveAs(ScanKey(SCAN_F2), std::u16string(12, u'N'));
  EXPECT_THAT(ShownTexts(), Contains("VORN User Profile failed to save the profile."));
  Press(kEnterKey);
  SaveAs(ScanKey(SCAN_F2), u"ONE");
  Press(kEnterKey);
  EXPECT_THAT(stick.List(u"\\" + outer + u"\\" + inner),
              testing::UnorderedElementsAre(deepest, u"ONE.CMO"));
}

TEST_F(ProfilePage, TheSticksPictureIsLeftOutWhereTheBoardSaysSo) {
  OpenFromTheToolsPage();
  EXPECT_TRUE(ShownNode(kStickArt)->view()->IsVisible());
  Press(ScanKey(SCAN_ESC));
  AnswerYes();

  SIBoardItemControl control{};
  control.board_item = 1;
  firmware.variables().Put(kBoardItemControlVariable, AsBytes(control));
  Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil([] { return ShownRoot() == kProfileRoot; }));
  EXPECT_EQ(ShownNode(kStickArt), nullptr);
}

TEST_F(ProfilePage, ControlF2ReplacesTheSettingsTextWithEverySettingButNoPassword) {
  stick.Put(u"\\ONE_setting.txt", Bytes(256 * 1024, 'x'));
  OpenFromTheToolsPage();
  SaveAs(ScanKey(SCAN_F2, EFI_LEFT_CONTROL_PRESSED), u"ONE");
  EXPECT_THAT(ShownTexts(), Contains(HasSubstr("BIOS settings saved: fs0:\\ONE_setting.txt")));
  Press(kEnterKey);
  const Bytes* written = stick.Find(u"\\ONE_setting.txt");
  ASSERT_TRUE(written);
  ASSERT_GE(written->size(), 2u);
  EXPECT_EQ((*written)[0], 0xFF);
  EXPECT_EQ((*written)[1], 0xFE);
  std::u16string text;
  for (size_t at = 2; at + 1 < written->size(); at += 2)
    text.push_back(static_cast<char16_t>((*written)[at] | (*written)[at + 1] << 8));
  const std::string shown = Narrow(text);
  EXPECT_TRUE(shown.ends_with("]\r\n"));
  EXPECT_THAT(shown, Not(HasSubstr("xxxx"))) << "the old file's tail is gone";
  // The time, then a line for each setting.
  EXPECT_EQ(static_cast<size_t>(std::ranges::count(shown, '\n')),
            frontend::BuildSettingsText().size() + 1);
  EXPECT_THAT(shown, HasSubstr("Owner Name ["));
  // An option in colours of its own is written as the words that it shows.
  EXPECT_THAT(shown, HasSubstr("Above 4G Decoding [Enabled]"));
  EXPECT_THAT(shown, Not(HasSubstr("Password")));
  EXPECT_FALSE(stick.Find(u"\\ONE.CMO"));
}

TEST_F(ProfilePage, ASettingsTextThatDoesNotFitSaysSoAndKeepsTheOldText) {
  const Bytes old(64, 'x');
  stick.Put(u"\\ONE_setting.txt", old);
  stick.capacity = 2 * old.size();
  OpenFromTheToolsPage();
  SaveAs(ScanKey(SCAN_F2, EFI_LEFT_CONTROL_PRESSED), u"ONE");
  EXPECT_THAT(ShownTexts(), Contains("VORN User Profile failed to save the profile."));
  Press(kEnterKey);
  ASSERT_TRUE(stick.Find(u"\\ONE_setting.txt"));
  EXPECT_EQ(*stick.Find(u"\\ONE_setting.txt"), old);
}

TEST(SettingsText, IsUcs2WithItsMarkTheTimeAndCrLfLines) {
  const EFI_TIME stamp{.Year = 2026, .Month = 12, .Day = 29, .Hour = 4, .Minute = 5, .Second = 6};
  const Bytes text = frontend::SettingsTextFile(stamp, {u"Fast Boot [Enabled]"});
  std::u16string read;
  for (size_t at = 0; at + 1 < text.size(); at += 2)
    read.push_back(static_cast<char16_t>(text[at] | text[at + 1] << 8));
  EXPECT_EQ(read, u"\uFEFF[2026/12/29 04:05:06]\r\nFast Boot [Enabled]\r\n");
}

}  // namespace
}  // namespace vorn::test
