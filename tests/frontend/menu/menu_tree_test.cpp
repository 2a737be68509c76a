/*
 * Checks how menu trees share the screen, the focus, the hot keys and the ticks. The fixture
 * builds page and dialog from one layout, so an item id names a node in either, and starts with
 * page in front. The tests then send keys, clicks or time and look at the focus, the trees shown
 * and the recorded hot keys.
 */
#include "frontend/menu/menu_tree.h"

#include <gmock/gmock.h>

#include "frontend/menu/ports.h"
#include "tests/ports/idle_ports.h"
#include "tests/toolkit/support/toolkit_test.h"
#include "toolkit/core/application.h"
#include "toolkit/theme/controls.h"

namespace vorn::frontend {
namespace {

using namespace std::chrono_literals;
using enum toolkit::FactoryType;
using testing::ElementsAre;

enum : ItemId { kRoot = 1, kPanel, kFirst, kSecond, kNote };

constexpr LayoutRecord kLayout[] = {
    {kRoot, kNoItem, kSlidingPage, kWholeScreen},
    {kPanel, kRoot, kPage, {100, 100, 400, 200}},
    {kFirst, kPanel, kButton, {0, 0, 120, 36}, theme::kButton},
    {kSecond, kPanel, kButton, {130, 0, 120, 36}, theme::kButton},
    {kNote, kPanel, kLabel, {0, 50, 300, 36}, theme::kLabel},
};

struct HotKeys : test::IdleHotKeys {
  void DispatchSetupHotKey(const KeyRecord& key) override { pressed.push_back(key.scan_code); }

  std::vector<uint16_t> pressed;
};

class MenuTrees : public test::ToolkitTest {
 protected:
  MenuTrees() { SwitchToTree(*page); }

  static bool HasFocus(const MenuNode& node) {
    return toolkit::App().GetFocusedView() == node.view();
  }

  HotKeys& hot_keys = BindPort<HotKeyPort, HotKeys>();
  MenuTree page = BuildMenuTree(kLayout);
  MenuTree dialog = BuildMenuTree(kLayout);
};

TEST_F(MenuTrees, AWidgetFollowsItsNodeOnlyWhenChangesAreApplied) {
  MenuNode& note = (*page)[kNote];
  note.SetText(u"Hello");
  note.SetEnabled(false);
  EXPECT_EQ(toolkit::TextOf(note.widget()->GetValue()), u"");
  ApplyTreeChanges(page.get());
  EXPECT_EQ(toolkit::TextOf(note.widget()->GetValue()), u"Hello");
  EXPECT_EQ(note.widget()->GetState(), toolkit::ControlState::kGreyed);
}

TEST_F(MenuTrees, TheFocusStaysInADialogAndGoesBackWhenItIsDismissed) {
  // The second button, since a return to the first could also come from a default choice.
  Menus().focus_descriptor = &(*page)[kSecond].descriptor();
  ShowMenuTree(dialog.get());
  EXPECT_TRUE(HasFocus((*dialog)[kFirst]));
  // Three steps are more than the dialog has buttons, so the focus gets its chance to leave.
  for (int step = 0; step < 3; ++step) PressKey(KeyAction::kRight);
  EXPECT_TRUE(toolkit::App().GetFocusedView()->IsInside(*dialog->view()));

  PressKey(KeyAction::kEscape);
  EXPECT_TRUE(IsShown(page.get()));
  EXPECT_TRUE(HasFocus((*page)[kSecond]));
}

TEST_F(MenuTrees, AHotKeyFiresOnceAndInAModalDialogOnlyF12Does) {
  PressKey(test::ScanKey(SCAN_F5));
  // RunModalTree returns only once the dialog is dismissed, so its keys are queued beforehand,
  // with Esc last to end it.
  for (const uint16_t key : {SCAN_F10, SCAN_F12, SCAN_ESC})
    firmware.keyboard().Press(test::ScanKey(key));
  RunModalTree(*dialog);
  EXPECT_THAT(hot_keys.pressed, ElementsAre(SCAN_F5, SCAN_F12));
  EXPECT_TRUE(IsShown(page.get()));
}

TEST_F(MenuTrees, ABoxOverAModalDialogReturnsToThatDialog) {
  const MenuTree box = BuildMenuTree(kLayout);
  bool back_in_dialog = false;
  (*dialog)[kFirst].item().on_commit = [&](const auto&) {
    RunModalTree(*box);
    back_in_dialog = IsShown(dialog.get()) && IsModalRunning();
  };
  // Enter commits the first button, which opens the box; the first Escape closes the box and the
  // second the dialog.
  for (const KeyRecord& key : {test::kEnterKey, test::kEscapeKey, test::kEscapeKey})
    firmware.keyboard().Press(key);
  RunModalTree(*dialog);
  EXPECT_TRUE(back_in_dialog);
  EXPECT_EQ(firmware.keyboard().unread(), 0);
}

TEST_F(MenuTrees, AHandlerMayDestroyItsOwnTree) {
  // At 100 characters the text lies on the heap, and the handler holds its own copy, so reading it
  // after dialog.reset() shows whether the running handler outlives its tree.
  const std::u16string kept(100, u'x');
  std::u16string seen;
  (*dialog)[kFirst].item().on_commit = [&, kept](const auto&) {
    dialog.reset();
    seen = kept;
    ShowCurrentTree();
  };
  ShowMenuTree(dialog.get());
  Click(*(*dialog)[kFirst].view());
  EXPECT_EQ(seen, kept);
  EXPECT_EQ(desktop().GetFirstChild(), desktop().GetLastChild());
}

TEST_F(MenuTrees, OnlyTheTreeInFrontTicks) {
  int page_ticks = 0;
  int dialog_ticks = 0;
  page->item().on_tick = [&] { ++page_ticks; };
  dialog->item().on_tick = [&] { ++dialog_ticks; };
  // This gives page two ticks, and the 1150 ms below give dialog one. Were page still ticking
  // behind it, 3300 ms in all would give it three.
  Advance(2150ms);
  ShowMenuTree(dialog.get());
  Advance(1150ms);
  EXPECT_EQ(page_ticks, 2);
  EXPECT_EQ(dialog_ticks, 1);
}

TEST_F(MenuTrees, ARebuiltNodeKeepsItsPlaceInTheFocusOrder) {
  (*page)[kFirst].RaiseRefresh(Refresh::kWidgets);
  ApplyTreeChanges(page.get());
  // Had the rebuilt button been put behind its sibling, the second button would be found first.
  toolkit::App().FocusFirstEnabled();
  EXPECT_TRUE(HasFocus((*page)[kFirst]));
}

}  // namespace
}  // namespace vorn::frontend
