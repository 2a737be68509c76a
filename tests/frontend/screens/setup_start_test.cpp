// Setup's start and the events of its rows on the board: what opens first, what a failed start
// tells, and what a committed language or a clicked prompt does.
#include <gmock/gmock.h>

#include "board/common/board.h"
#include "driver/configuration.h"
#include "engine/core/hooks.h"
#include "engine/forms/questions.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/control_events.h"
#include "frontend/menu/control_rows.h"
#include "frontend/menu/engine_item.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/clock_dialog.h"
#include "frontend/screens/front_page.h"
#include "frontend/screens/graphical_setup.h"
#include "platform/protocols/board_forms.h"
#include "platform/uefi/abi/hob.h"
#include "platform/uefi/protocol.h"
#include "post/core/languages.h"
#include "resources/strings/setup.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/flash_utility_test.h"
#include "tests/frontend/screens/loaders_on_board.h"
#include "toolkit/core/pointer.h"
#include "toolkit/core/shared_state.h"

namespace vorn::test {
namespace {

using frontend::AdvancedModeTree;
using frontend::EngineItem;
using frontend::MenuNode;
using testing::Contains;

class SetupStart : public LoadersOnBoard {
 protected:
  // DEL at the logo, with a form database that will not watch for new forms, so that the
  // engine's tables cannot be built; until setup's notice is up.
  void EnterSetupWithoutPages() {
    BootBoard();
    static_cast<EFI_HII_DATABASE_PROTOCOL&>(firmware.hii()).RegisterPackageNotify =
        [](EFI_HII_DATABASE_PROTOCOL*, EFI_HII_PACKAGE_TYPE, const EFI_GUID*,
           EFI_HII_DATABASE_NOTIFY, EFI_HII_DATABASE_NOTIFY_TYPE,
           EFI_HANDLE*) -> EFI_STATUS { return EFI_OUT_OF_RESOURCES; };
    firmware.keyboard().Press(ScanKey(SCAN_DELETE));
    ASSERT_TRUE(firmware.processor().RunUntil([] { return frontend::IsModalRunning(); }));
    Settle();
  }

  // The node of the shown page that plays that part in the row of the control with that prompt.
  static MenuNode* RowPart(std::u16string_view prompt, EngineItem::Role role) {
    MenuNode* found = nullptr;
    AdvancedModeTree()->ForEachNode([&](MenuNode& node) {
      EngineItem* item = node.descriptor().AsEngineItem();
      if (found || !item || item->role() != role || !node.view() || !node.view()->IsVisible())
        return;
      if (frontend::GetControlPrompt(*item->control()) == prompt) found = &node;
    });
    return found;
  }

  static std::u16string WidgetText(const MenuNode& node) {
    return std::u16string(toolkit::TextOf(node.widget()->GetValue()));
  }

  static bool HasFocus(const MenuNode& node) {
    return toolkit::App().GetFocusedView() == node.view();
  }
};

// The layout is drawn for 1024x768. Setup takes that mode when it is offered, else the 1024-wide
// mode nearest to it in height, whatever the order of the list, and scales the layout to the mode
// that it is in.
TEST_F(SetupStart, TheModeNearestTheLayoutIsTakenAndTheLayoutScaledToIt) {
  struct Case {
    std::vector<Display::Resolution> modes;
    Display::Resolution taken;
    float scale_x;
    float scale_y;
  };
  const Case cases[] = {
      {{{1280, 1024}, {1024, 768}}, {1024, 768}, 1.0F, 1.0F},
      {{{1024, 600}, {1024, 768}, {1280, 800}}, {1024, 768}, 1.0F, 1.0F},
      {{{1024, 480}, {1024, 600}, {1280, 800}}, {1024, 600}, 1.0F, 600.0F / 768},
      {{{1280, 800}, {1024, 600}, {1024, 900}}, {1024, 900}, 1.0F, 900.0F / 768},
      {{{1280, 1024}}, {1280, 1024}, 1.25F, 1024.0F / 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.taken.width << "x" << c.taken.height);
    firmware.display().SetModes(c.modes);
    EnterSetup();
    EXPECT_EQ(firmware.display().width(), c.taken.width);
    EXPECT_EQ(firmware.display().height(), c.taken.height);
    EXPECT_EQ(toolkit::Shared().layout_scale_x, c.scale_x);
    EXPECT_EQ(toolkit::Shared().layout_scale_y, c.scale_y);
    firmware.processor().Stop();
    firmware.PowerCycle();
  }
}

// The pointer is read once a pass: a pointer at rest gives nothing, and each button code gives
// exactly its one flag.
// A board whose hook table leaves out the start of the setup screens still has the engine's own
// default there, which makes the board's tab pages top pages.
TEST_F(SetupStart, WithoutTheBoardsStartHookTheTabsAreStillTopPages) {
  firmware.processor().Start([] {
    StartBoard();
    engine::HookTable table = driver::MakeHookTable();
    std::erase_if(table, [](const engine::HookEntry& entry) {
      return entry.id == engine::SetupUiStartHook.id;
    });
    engine::UseHookTable(std::move(table));
    IgnoreError(uefi::Locate<board::BootManagerProtocol>()->Run());
  });
  firmware.keyboard().Press(ScanKey(SCAN_DELETE));
  ASSERT_TRUE(firmware.processor().RunUntil([] { return frontend::IsShown(AdvancedModeTree()); }));
  const frontend::PagePtr main = frontend::FindBoardPage(board_form::kMain);
  ASSERT_TRUE(main);
  EXPECT_EQ(main->parent_page_id, kRootPage);
}

TEST_F(SetupStart, ThePointerReportsOnlyChangesAndOneFlagForEachButton) {
  using enum PointerButtonCode;
  EnterSetup();
  toolkit::CPointerSource* source = toolkit::App().GetPointerSource();
  ASSERT_TRUE(source);
  firmware.pointer().MoveTo(300, 200);
  ASSERT_OK(source->ReadState());
  EXPECT_EQ(StatusOf(source->ReadState()), EFI_NOT_READY);

  const struct {
    PointerButtonCode code;
    bool toolkit::PointerState::* flag;
  } buttons[] = {{kLeft, &toolkit::PointerState::left},
                 {kRight, &toolkit::PointerState::right},
                 {kMiddle, &toolkit::PointerState::middle},
                 {kWheelUp, &toolkit::PointerState::wheel_up},
                 {kWheelDown, &toolkit::PointerState::wheel_down}};
  for (const auto& button : buttons) {
    SCOPED_TRACE(static_cast<uint32_t>(button.code));
    firmware.pointer().Press(button.code);
    const auto state = source->ReadState();
    ASSERT_OK(state);
    toolkit::PointerState expected{.position = {300, 200}};
    expected.*button.flag = true;
    EXPECT_EQ(state->left, expected.left);
    EXPECT_EQ(state->right, expected.right);
    EXPECT_EQ(state->middle, expected.middle);
    EXPECT_EQ(state->wheel_up, expected.wheel_up);
    EXPECT_EQ(state->wheel_down, expected.wheel_down);
    firmware.pointer().Lift();
    ASSERT_OK(source->ReadState());
  }
}

// The language question on the main page changes the language of every page at once, as the
// language pop-up does.
TEST_F(SetupStart, ALanguageChosenOnThePageShowsThePagesInIt) {
  EnterSetup();
  MenuNode* value = RowPart(u"System Language", EngineItem::Role::kValue);
  MenuNode* prompt = RowPart(u"System Language", EngineItem::Role::kPrompt);
  MenuNode* heading = RowPart(u"Language and Clock", EngineItem::Role::kPrompt);
  ASSERT_TRUE(value && prompt && heading);
  const std::string before = engine::CurrentLanguageCode();
  const std::u16string heading_before = WidgetText(*heading);
  const std::u16string prompt_before = WidgetText(*prompt);

  const std::vector<post::LanguageInfo>& languages = post::Languages();
  const auto other = std::ranges::find_if(
      languages, [&](const post::LanguageInfo& language) { return language.code != before; });
  ASSERT_NE(other, languages.end());
  toolkit::ControlEvent chosen{toolkit::EventCode::kCommitted,
                               static_cast<uint64_t>(other - languages.begin())};
  frontend::HandleControlEvent(value->descriptor(), chosen);
  Settle();
  EXPECT_EQ(engine::CurrentLanguageCode(), other->code);
  // The row of the question itself as well, whose options are the setup's own texts.
  EXPECT_NE(WidgetText(*heading), heading_before) << before << " -> " << other->code;
  EXPECT_NE(WidgetText(*prompt), prompt_before);
  SaveScreenshot(firmware.display(), "setup_language_from_page");
}

// A click on a row's prompt puts the focus on the row's value, where the keys then edit it.
TEST_F(SetupStart, AClickOnAPromptFocusesItsValue) {
  EnterSetup();
  MenuNode* value = RowPart(u"System Language", EngineItem::Role::kValue);
  MenuNode* prompt = RowPart(u"System Language", EngineItem::Role::kPrompt);
  ASSERT_TRUE(value && prompt);
  Press(ScanKey(SCAN_DOWN));
  ASSERT_FALSE(HasFocus(*value));
  const graphics::IntRect bounds = prompt->view()->GetBounds();
  firmware.pointer().Click(bounds.left + bounds.width() / 4, bounds.top + bounds.height() / 2);
  Settle();
  EXPECT_TRUE(HasFocus(*value));
}

// A date that the clock cannot keep is cut before it is shown or set: the year to the board's
// range, the day to what the month then has.
TEST_F(SetupStart, TheClockDialogCutsADateToWhatTheClockKeeps) {
  using enum frontend::ClockPart;
  EnterSetup();
  Click(frontend::advanced::kClock);
  ASSERT_TRUE(frontend::ClockDialog().live);
  const auto commit = [](frontend::ClockPart part, uint64_t value) {
    MenuNode* field = ShownNode(frontend::ClockFieldItem(part));
    ASSERT_TRUE(field && field->widget());
    toolkit::ControlEvent picked{toolkit::EventCode::kCommitted, value};
    frontend::HandleControlEvent(field->descriptor(), picked);
  };
  ASSERT_NO_FATAL_FAILURE(commit(kMonth, 2));
  ASSERT_NO_FATAL_FAILURE(commit(kDay, 29));
  ASSERT_NO_FATAL_FAILURE(commit(kYear, 2100));
  Settle();
  const EFI_TIME kept = frontend::ClockDialog().time;
  EXPECT_EQ(kept.Year, 2097);
  EXPECT_EQ(kept.Day, 28);
  const MenuNode* day = ShownNode(frontend::ClockFieldItem(kDay));
  const auto* shown = std::get_if<uint64_t>(&day->widget()->GetValue());
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown, 28);
}

// When the engine's tables cannot be built there are no pages: setup says so, and the machine
// starts from its first option.
TEST_F(SetupStart, PagesThatCannotBeBuiltAreToldAndTheMachineStarts) {
  PutLoaderOptions({1});
  EnterSetupWithoutPages();
  EXPECT_THAT(ShownTexts(), Contains(Narrow(engine::OwnText(strings::kSetupStartFailed))));
  SaveScreenshot(firmware.display(), "setup_start_failed");
  EXPECT_THAT(launches, testing::IsEmpty());
  Press(kEnterKey);
  EXPECT_TRUE(firmware.processor().RunUntil([this] { return !launches.empty(); }));
  EXPECT_EQ(launches.front(), 1);
  EXPECT_FALSE(frontend::IsShown(AdvancedModeTree()));
}

// Leaving after a change that needs a reset resets the machine, through the reset control
// register where a full reset is wired to it; leaving after none starts the machine.
TEST_F(SetupStart, LeavingAfterAChangeThatNeedsAResetResetsTheMachine) {
  constexpr uint64_t kResetControlPort = 0xCF9;
  constexpr uint64_t kFullResetWired = 0x08;
  constexpr uint64_t kFullReset = 0x0E;
  const struct {
    const char* name;
    bool needs_reset;
    uint64_t reset_control;
  } cases[] = {
      {"nothing to reset", false, kFullResetWired},
      {"a full reset wired", true, kFullResetWired},
      {"no full reset wired", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launches.clear();
    PutLoaderOptions({1});
    EnterSetup();
    firmware.registers().at(RegisterSpace::kPort, kResetControlPort) = c.reset_control;
    firmware.registers().writes.clear();
    engine::Variables().defaults_loaded_flag = c.needs_reset;
    toolkit::App().Quit();
    ASSERT_TRUE(firmware.processor().RunUntil(
        [&] { return firmware.processor().reset() || !launches.empty(); }));
    EXPECT_EQ(firmware.processor().reset().has_value(), c.needs_reset);
    const Registers::Access full_reset{RegisterSpace::kPort, kResetControlPort, kFullReset};
    EXPECT_EQ(std::ranges::count(firmware.registers().writes, full_reset),
              c.needs_reset && c.reset_control == kFullResetWired ? 1 : 0);
    firmware.processor().Stop();
    firmware.PowerCycle();
  }
}

class FlashStart : public FlashUtilityTest {
 protected:
  // In the middle of a node of the tree in front.
  void Click(frontend::ItemId id) {
    MenuNode* node = frontend::Menus().shown_tree->FindNodeById(id);
    ASSERT_TRUE(node && node->view()) << id;
    const graphics::IntRect bounds = node->view()->GetBounds();
    firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
    Settle();
  }
};

// After a flash the utility comes first, once: leaving it shows the pages, and the way back to
// them from the front page does not open it again.
TEST_F(FlashStart, AFlashStartOpensTheUtilityOnlyOnce) {
  constexpr frontend::ItemId kSetupTile = frontend::front_page::kSetupTile;
  firmware.SetBootMode(BOOT_ON_FLASH_UPDATE);
  BootBoard();
  ASSERT_TRUE(firmware.processor().RunUntil([] {
    return frontend::Menus().current_tree && frontend::Menus().current_tree->id() == kFlashRoot;
  }));
  Settle();
  // No capsule was kept for it: the automatic update fails, and says so.
  Press(kEnterKey);
  ASSERT_EQ(ShownRoot(), kFlashRoot);
  Press(kEscapeKey);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  ASSERT_TRUE(frontend::IsShown(AdvancedModeTree()));

  frontend::ShowFrontPage(frontend::FrontPageShow::kMakeCurrent);
  Settle();
  Click(kSetupTile);
  EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));
  EXPECT_NE(ShownRoot(), kMethodPopup);
}

}  // namespace
}  // namespace vorn::test
