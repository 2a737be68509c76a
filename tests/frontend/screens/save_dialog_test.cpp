// F10's list of changes, the log that Ok leaves, and the clock dialog, on the board as a user meets
// them.
#include <gmock/gmock.h>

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
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "tests/system/support/board_system.h"
#include "toolkit/core/application.h"
#include "toolkit/editors/date_time_editor.h"
#include "toolkit/editors/option_list.h"

namespace vorn::test {
namespace {

using frontend::AdvancedModeTree;
using frontend::EngineItem;
using frontend::MenuNode;
using ::testing::ElementsAre;
using ::testing::SizeIs;

constexpr frontend::ItemId kLastModified = 30770;

class SaveDialog : public SetupOnBoard {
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
  EnterSetup();
  ASSERT_TRUE(FocusSwitch());
  Press(kEnterKey);
  Press(ScanKey(SCAN_F10));
  const std::vector<std::u16string> lines = ShownLines();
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

TEST_F(SaveDialog, TheClockDialogFollowsTheClockUntilAFieldIsEdited) {
  EnterSetup();
  MenuNode& clock = (*AdvancedModeTree())[frontend::advanced::kClock];
  ASSERT_TRUE(clock.view());
  const graphics::IntRect bounds = clock.view()->GetBounds();
  firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
  Settle();
  ASSERT_FALSE(frontend::IsShown(AdvancedModeTree()));
  ASSERT_TRUE(frontend::ClockDialog().live);

  const EFI_TIME first = frontend::ClockDialog().time;
  firmware.processor().RunFor(2500ms);
  EXPECT_NE(frontend::ClockDialog().time.Second, first.Second);
  SaveScreenshot(firmware.display(), "setup_clock_dialog");

  // Opening the date for editing stops the fields where they are.
  MenuNode* date = nullptr;
  frontend::Menus().shown_tree->ForEachNode([&](MenuNode& node) {
    if (node.factory_type() == toolkit::FactoryType::kDateEditor) date = &node;
  });
  ASSERT_TRUE(date && date->view());
  auto* editor = date->WidgetAs<toolkit::CDateTimeEditor>();
  ASSERT_TRUE(editor->OnKey(KeyAction::kEnter));
  ASSERT_TRUE(editor->IsOpen());
  firmware.processor().RunFor(1200ms);
  EXPECT_FALSE(frontend::ClockDialog().live);
  SaveScreenshot(firmware.display(), "setup_clock_editing");
  const EFI_TIME frozen = frontend::ClockDialog().time;
  firmware.processor().RunFor(2000ms);
  EXPECT_EQ(frontend::ClockDialog().time.Second, frozen.Second);
}

// A date that the clock cannot keep is taken into its years, shown so, and written so on Save.
TEST_F(SaveDialog, TheClockDialogSavesTheDateItShowsWithinTheClocksYears) {
  EnterSetup();
  ASSERT_NO_FATAL_FAILURE(Click(frontend::advanced::kClock));
  MenuNode* date = nullptr;
  MenuNode* save = nullptr;
  frontend::Menus().shown_tree->ForEachNode([&](MenuNode& node) {
    if (node.factory_type() == toolkit::FactoryType::kDateEditor) date = &node;
    const toolkit::Value text = node.item().GetDescriptorValue();
    if (node.factory_type() == toolkit::FactoryType::kButton &&
        std::get_if<std::u16string>(&text) && std::get<std::u16string>(text) == u"Save")
      save = &node;
  });
  ASSERT_TRUE(date && save && save->view());
  const toolkit::ControlEvent picked{toolkit::EventCode::kCommitted,
                                     EFI_TIME{.Year = 2100, .Month = 2, .Day = 29}};
  date->item().on_commit(picked);
  EXPECT_EQ(frontend::ClockDialog().time.Year, frontend::kLastClockYear);
  EXPECT_EQ(frontend::ClockDialog().time.Day, 28);

  const graphics::IntRect bounds = save->view()->GetBounds();
  firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
  Settle();
  ASSERT_TRUE(frontend::IsShown(AdvancedModeTree()));
  const EFI_TIME now = firmware.real_time_clock().Now();
  EXPECT_EQ(now.Year, frontend::kLastClockYear);
  EXPECT_EQ(now.Month, 2);
  EXPECT_EQ(now.Day, 28);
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
