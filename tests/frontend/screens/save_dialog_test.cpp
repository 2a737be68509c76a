// F10's list of changes, the log that Ok leaves, and the clock dialog, on the board as a user meets
// them.
#include <gmock/gmock.h>

#include "engine/flow/exit_actions.h"
#include "frontend/menu/control_events.h"
#include "frontend/menu/engine_item.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/change_list.h"
#include "frontend/screens/clock_dialog.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/window_state.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "post/core/languages.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/loaders_on_board.h"
#include "tests/system/support/board_system.h"
#include "toolkit/core/application.h"
#include "toolkit/editors/option_list.h"

namespace vorn::test {
namespace {

using frontend::AdvancedModeTree;
using frontend::EngineItem;
using frontend::MenuNode;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

constexpr frontend::ItemId kLastModified = frontend::advanced::kLastModifiedTool;

class SaveDialog : public LoadersOnBoard {
 protected:
  // The first switch of the advanced tab, with the focus on it.
  frontend::ControlPtr FocusSwitch() {
    frontend::SelectMenuTab(board_form::kAdvanced);
    Settle();
    for (int step = 0; step < 60; ++step) {
      if (const frontend::ControlPtr control = FocusedControl();
          control && control->type == ControlType::kCheckbox)
        return control;
      Press(ScanKey(SCAN_DOWN));
    }
    return nullptr;
  }

  // Turns the advanced tab's first switch and opens F10's list; the lines that it shows.
  std::vector<std::u16string> ChangeTheSwitchAndPressF10() {
    EnterSetup();
    if (!FocusSwitch()) return {};
    Press(kEnterKey);
    Press(ScanKey(SCAN_F10));
    return ShownLines();
  }

  // The lines of the list in the dialog in front.
  static std::vector<std::u16string> ShownLines() {
    MenuNode* dialog = frontend::Menus().shown_tree.get();
    std::vector<std::u16string> lines;
    if (!dialog || dialog == AdvancedModeTree()) return lines;
    dialog->ForEachNode([&](MenuNode& node) {
      if (node.factory_type() != toolkit::FactoryType::kOptionList) return;
      const auto* list = std::get_if<toolkit::OneOfList>(&node.widget()->GetBoundData());
      if (list) lines = list->options;
    });
    return lines;
  }
};

TEST_F(SaveDialog, F10ListsTheChangeAndOkSavesLogsAndLeaves) {
  EnterSetup();
  const frontend::ControlPtr control = FocusSwitch();
  ASSERT_TRUE(control);
  const std::u16string prompt = frontend::GetControlPrompt(*control);
  Press(kEnterKey);
  const MenuNode* window = AdvancedModeTree();

  Press(ScanKey(SCAN_F10));
  const std::vector<std::u16string> lines = ShownLines();
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_TRUE(lines[0].starts_with(prompt + u" [")) << Narrow(lines[0]);
  SaveScreenshot(firmware.display(), "setup_save_dialog");

  Press(kEnterKey);  // Ok has the focus.
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return AdvancedModeTree() != window; }));
  const auto log = firmware.variables().Find(frontend::kBiosEventLog);
  ASSERT_TRUE(log);
  const std::vector<std::u16string> logged = frontend::ParseEventLog(log->data);
  ASSERT_THAT(logged, SizeIs(2));
  EXPECT_TRUE(logged[0].starts_with(u"[20")) << Narrow(logged[0]);
  EXPECT_EQ(logged[1], lines[0]);
}

// A moved boot option is listed in each place of the order that it changed, by the options' names.
TEST_F(SaveDialog, F10ListsEachPlaceOfTheBootOrderThatChanged) {
  PutLoaderOptions({1, 3});
  EnterSetup();
  ASSERT_OK(engine::SetVariableValue(VariableIndex::kBootOrder, 0, AsBytes(uint16_t{3})));
  Press(ScanKey(SCAN_F10));
  EXPECT_THAT(ShownLines(), ElementsAre(u"Boot Option #1 [Loader 1 (64MB)]->[Loader 3 (64MB)]",
                                        u"Boot Option #2 [Loader 3 (64MB)]->[Loader 1 (64MB)]"));
}

// The language is stored as a code and chosen by its place in the list: setup entered in French
// and left in English lists both by name.
TEST_F(SaveDialog, F10ListsTheLanguageByName) {
  EnterSetup();
  const std::vector<post::LanguageInfo>& languages = post::Languages();
  const auto french = std::ranges::find(languages, "fr-FR", &post::LanguageInfo::code);
  ASSERT_NE(french, languages.end());
  frontend::SetupEntryValues().Replace(VariableIndex::kLanguage, Bytes{'f', 'r', '-', 'F', 'R', 0});
  Press(ScanKey(SCAN_F10));
  EXPECT_THAT(ShownLines(), ElementsAre(u"System Language [" + french->name + u"]->[English]"));
}

TEST_F(SaveDialog, LastModifiedShowsTheLogThatTheLastSaveLeft) {
  const EFI_TIME stamp{.Year = 2026, .Month = 1, .Day = 2, .Hour = 3, .Minute = 4, .Second = 5};
  const std::vector<std::u16string> saved{u"Fan Mode [Silent]->[Turbo]", u"Boot Delay [0]->[5]"};
  firmware.variables().Put(frontend::kBiosEventLog, frontend::FormatEventLog(stamp, saved));
  EnterSetup();
  const MenuNode* button = AdvancedModeTree()->FindNodeById(kLastModified);
  ASSERT_TRUE(button && button->view());
  const graphics::IntRect bounds = button->view()->GetBounds();
  firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
  Settle();
  EXPECT_THAT(ShownLines(), ElementsAre(u"[2026/01/02 03:04:05]", saved[0], saved[1]));
  SaveScreenshot(firmware.display(), "setup_last_modified");
}

// The log is the machine's, not the run's: after the reset that the save ends in, setup entered
// anew lists the same changes.
TEST_F(SaveDialog, LastModifiedStillListsTheSavedChangesAfterTheReset) {
  const std::vector<std::u16string> lines = ChangeTheSwitchAndPressF10();
  ASSERT_THAT(lines, SizeIs(1));
  Press(kEnterKey);
  ASSERT_TRUE(
      firmware.processor().RunUntil([&] { return firmware.processor().reset().has_value(); }));

  firmware.PowerCycle();
  EnterSetup();
  ASSERT_NO_FATAL_FAILURE(Click(kLastModified));
  const std::vector<std::u16string> shown = ShownLines();
  ASSERT_THAT(shown, SizeIs(2));
  EXPECT_TRUE(shown[0].starts_with(u"[20")) << Narrow(shown[0]);
  EXPECT_EQ(shown[1], lines[0]);
  // Nothing changed in this run, so F10 has nothing to list and the log stays as it was.
  Press(kEscapeKey);
  Press(ScanKey(SCAN_F10));
  EXPECT_THAT(ShownLines(), ElementsAre(u"You have not made any changes to the BIOS settings."));
}

// The list compares against the values of the boot's first entry into setup: a change saved
// without a reset is still listed when the board, which cannot boot, brings the user back.
TEST_F(SaveDialog, AChangeSavedWithoutAResetIsStillListedOnTheNextEntry) {
  const std::vector<std::u16string> lines = ChangeTheSwitchAndPressF10();
  ASSERT_THAT(lines, SizeIs(1));
  Press(kEscapeKey);
  ASSERT_TRUE(engine::SaveChanges(nullptr));

  const MenuNode* window = AdvancedModeTree();
  LeaveSetupWithoutSaving();
  ASSERT_TRUE(firmware.processor().RunUntil(
      [&] { return AdvancedModeTree() != window && frontend::IsShown(AdvancedModeTree()); }));
  Settle();
  Press(ScanKey(SCAN_F10));
  EXPECT_EQ(ShownLines(), lines);
}

TEST_F(SaveDialog, ACancelledOpeningAndAChangeBackLeaveNothingToList) {
  EnterSetup();
  ASSERT_TRUE(FocusSwitch());
  const Bytes stored = firmware.variables().Get(kSetupVariable);
  Press(kEnterKey);
  Press(ScanKey(SCAN_F10));
  ASSERT_THAT(ShownLines(), SizeIs(1));
  Press(kEscapeKey);
  ASSERT_TRUE(frontend::IsShown(AdvancedModeTree()));

  Press(kEnterKey);  // Back as it was.
  Press(ScanKey(SCAN_F10));
  EXPECT_THAT(ShownLines(), ElementsAre(u"You have not made any changes to the BIOS settings."));
  Press(kEscapeKey);
  EXPECT_EQ(firmware.variables().Get(kSetupVariable), stored);
  EXPECT_FALSE(firmware.variables().Find(frontend::kBiosEventLog));
}

// The dialog's six fields, as the user sees them.
class ClockDialog : public SaveDialog {
 protected:
  void OpenClockDialog() {
    EnterSetup();
    ASSERT_NO_FATAL_FAILURE(Click(frontend::advanced::kClock));
    ASSERT_FALSE(frontend::IsShown(AdvancedModeTree()));
    ASSERT_TRUE(frontend::ClockDialog().live);
  }

  static MenuNode* Field(frontend::ClockPart part) {
    return ShownNode(frontend::ClockFieldItem(part));
  }

  // What a field's widget shows, or nothing when it has no widget or no number.
  static std::optional<uint64_t> Shown(frontend::ClockPart part) {
    const MenuNode* field = Field(part);
    if (!field || !field->widget()) return std::nullopt;
    const auto* number = std::get_if<uint64_t>(&field->widget()->GetValue());
    return number ? std::optional(*number) : std::nullopt;
  }

  // Types into a field as a user does: a click on it, the digits, and Tab on to the next.
  void TypeInto(frontend::ClockPart part, std::u16string_view digits) {
    ASSERT_NO_FATAL_FAILURE(Click(frontend::ClockFieldItem(part)));
    firmware.keyboard().Type(digits);
    Press(CharacterKey(CHAR_TAB));
  }

  void ClickSave() {
    MenuNode* save = nullptr;
    ShownTree()->ForEachNode([&](MenuNode& node) {
      const toolkit::Value text = node.item().GetDescriptorValue();
      if (node.factory_type() == toolkit::FactoryType::kButton &&
          std::get_if<std::u16string>(&text) && std::get<std::u16string>(text) == u"Save")
        save = &node;
    });
    ASSERT_TRUE(save);
    ASSERT_NO_FATAL_FAILURE(Click(save->id()));
  }
};

TEST_F(ClockDialog, FollowsTheClockUntilAFieldIsEdited) {
  using enum frontend::ClockPart;
  ASSERT_NO_FATAL_FAILURE(OpenClockDialog());
  const std::optional<uint64_t> first = Shown(kSecond);
  ASSERT_TRUE(first);
  EXPECT_EQ(Shown(kYear), frontend::ClockDialog().time.Year);
  firmware.processor().RunFor(2500ms);
  EXPECT_NE(Shown(kSecond), first);
  EXPECT_EQ(Shown(kSecond), frontend::ClockDialog().time.Second);
  SaveScreenshot(firmware.display(), "setup_clock_dialog");

  // The first key in a field stops all six where they are.
  ASSERT_NO_FATAL_FAILURE(Click(frontend::ClockFieldItem(kMinute)));
  firmware.keyboard().Press(CharacterKey(u'4'));
  firmware.processor().RunFor(1200ms);
  EXPECT_FALSE(frontend::ClockDialog().live);
  SaveScreenshot(firmware.display(), "setup_clock_editing");
  const std::optional<uint64_t> frozen = Shown(kSecond);
  firmware.processor().RunFor(2000ms);
  EXPECT_EQ(Shown(kSecond), frozen);
}

// Save writes exactly what the fields show, once they no longer follow the clock.
TEST_F(ClockDialog, SavesTheFieldsAsShown) {
  using enum frontend::ClockPart;
  ASSERT_NO_FATAL_FAILURE(OpenClockDialog());
  const struct {
    frontend::ClockPart part;
    std::u16string_view typed;
    uint64_t shown;
  } kTyped[] = {{kMonth, u"7", 7}, {kDay, u"15", 15},    {kYear, u"2031", 2031},
                {kHour, u"9", 9},  {kMinute, u"41", 41}, {kSecond, u"30", 30}};
  for (const auto& typed : kTyped) {
    ASSERT_NO_FATAL_FAILURE(TypeInto(typed.part, typed.typed));
    EXPECT_EQ(Shown(typed.part), typed.shown) << typed.shown;
  }
  EXPECT_FALSE(frontend::ClockDialog().live);
  firmware.processor().RunFor(2000ms);
  EXPECT_EQ(Shown(kSecond), 30);
  SaveScreenshot(firmware.display(), "setup_clock_typed");

  ASSERT_NO_FATAL_FAILURE(ClickSave());
  ASSERT_TRUE(frontend::IsShown(AdvancedModeTree()));
  const EFI_TIME now = firmware.real_time_clock().Now();
  EXPECT_EQ(now.Year, 2031);
  EXPECT_EQ(now.Month, 7);
  EXPECT_EQ(now.Day, 15);
  EXPECT_EQ(now.Hour, 9);
  EXPECT_EQ(now.Minute, 41);
  EXPECT_THAT(now.Second, testing::AllOf(testing::Ge(30), testing::Le(31)));
}

// A clock that refuses the time is not left without a word: the user is told, and the dialog
// stays with what was typed, so that Save can be tried again.
TEST_F(ClockDialog, ARefusedTimeIsToldAndTheDialogKeepsTheFields) {
  using enum frontend::ClockPart;
  ASSERT_NO_FATAL_FAILURE(OpenClockDialog());
  ASSERT_NO_FATAL_FAILURE(TypeInto(kYear, u"2031"));
  firmware.real_time_clock().set_failure = EFI_DEVICE_ERROR;
  ASSERT_NO_FATAL_FAILURE(ClickSave());
  EXPECT_THAT(ShownTexts(), Contains(HasSubstr("could not be saved (EFI_DEVICE_ERROR)")));
  SaveScreenshot(firmware.display(), "setup_clock_refused");
  Press(kEnterKey);
  EXPECT_FALSE(frontend::IsShown(AdvancedModeTree()));
  EXPECT_EQ(Shown(kYear), 2031);
  EXPECT_EQ(firmware.real_time_clock().Now().Year, 2024);

  firmware.real_time_clock().set_failure = EFI_SUCCESS;
  ASSERT_NO_FATAL_FAILURE(ClickSave());
  EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));
  EXPECT_EQ(firmware.real_time_clock().Now().Year, 2031);
}

// By keyboard alone: the focus starts on the month and the arrows walk the fields. Esc then
// leaves the clock as it runs.
TEST_F(ClockDialog, ArrowsWalkTheFieldsAndEscWritesNothing) {
  using enum frontend::ClockPart;
  ASSERT_NO_FATAL_FAILURE(OpenClockDialog());
  ASSERT_EQ(toolkit::App().GetFocusedView(), Field(kMonth)->view());
  Press(ScanKey(SCAN_RIGHT), 2);
  ASSERT_EQ(toolkit::App().GetFocusedView(), Field(kYear)->view());
  firmware.keyboard().Type(u"2040");
  Press(kEnterKey);
  EXPECT_EQ(Shown(kYear), 2040);
  Press(ScanKey(SCAN_LEFT));
  EXPECT_EQ(toolkit::App().GetFocusedView(), Field(kDay)->view());
  Press(kEscapeKey);
  ASSERT_TRUE(frontend::IsShown(AdvancedModeTree()));
  EXPECT_EQ(firmware.real_time_clock().Now().Year, 2024);
}

// A day that the month or the year no longer has becomes the month's last, and the day field takes
// no more than the month has; a year beyond the clock's is held to its last.
TEST_F(ClockDialog, CutsTheDayToTheMonthAndTheYearToTheClocks) {
  using enum frontend::ClockPart;
  ASSERT_NO_FATAL_FAILURE(OpenClockDialog());
  ASSERT_NO_FATAL_FAILURE(TypeInto(kMonth, u"1"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(kDay, u"31"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(kMonth, u"2"));
  EXPECT_EQ(Shown(kDay), 29);  // 2024 is a leap year.
  ASSERT_NO_FATAL_FAILURE(TypeInto(kYear, u"2025"));
  EXPECT_EQ(Shown(kDay), 28);
  ASSERT_NO_FATAL_FAILURE(TypeInto(kDay, u"30"));
  ASSERT_EQ(Shown(kDay), std::nullopt);  // A message about the range is in front.
  Press(kEnterKey);
  EXPECT_EQ(Shown(kDay), 28);
  ASSERT_NO_FATAL_FAILURE(TypeInto(kYear, u"2100"));
  EXPECT_EQ(Shown(kYear), frontend::kLastClockYear);
  EXPECT_EQ(frontend::ClockDialog().time.Year, frontend::kLastClockYear);
  EXPECT_EQ(frontend::ClockDialog().time.Day, 28);
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// The clock keeps the years 1998 to 2097, and a day that the month lacks is cut to its last.
TEST(ClockDate, ATakenDateLiesInTheClocksYearsAndItsMonth) {
  struct Case {
    EFI_TIME given;
    uint16_t year;
    uint8_t day;
  };
  const Case cases[] = {
      {{.Year = 2100, .Month = 2, .Day = 29}, 2097, 28},
      {{.Year = 1990, .Month = 5, .Day = 31}, 1998, 31},
      {{.Year = 2024, .Month = 2, .Day = 31}, 2024, 29},
      {{.Year = 2025, .Month = 2, .Day = 29}, 2025, 28},
      {{.Year = 2000, .Month = 2, .Day = 29}, 2000, 29},
      {{.Year = 2026, .Month = 4, .Day = 31}, 2026, 30},
  };
  for (const Case& c : cases) {
    EFI_TIME time = c.given;
    frontend::LimitEditedTime(time);
    EXPECT_EQ(time.Year, c.year) << c.given.Year;
    EXPECT_EQ(time.Day, c.day) << c.given.Year << "-" << int{c.given.Month};
    EXPECT_EQ(time.Month, c.given.Month);
  }
}

}  // namespace
}  // namespace vorn::test
