// The text setup on the board's own pages: the bar, links, the way back, scrolling, the clock and
// the keys, and a long run of random keys.

#include <random>

#include "engine/strings/hii_strings.h"
#include "engine/variables/ports.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/special_controls.h"
#include "platform/base/byte_writer.h"
#include "platform/base/port.h"
#include "platform/protocols/load_options.h"
#include "platform/protocols/order_variables.h"
#include "post/boot/load_option.h"
#include "post/health/driver_health.h"
#include "post/security/drive_security.h"
#include "post/text/app/date_time_controls.h"
#include "post/text/app/navigation_controls.h"
#include "post/text/app/one_of_control.h"
#include "resources/strings/text_setup.h"
#include "tests/post/text/question_fixture.h"
#include "tests/post/text/text_setup_host.h"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

constexpr size_t kScrollColumn = 65;

class Application : public TextSetupHost {
 protected:
  const post::MenuBarControl& Bar() {
    return static_cast<const post::MenuBarControl&>(
        app().CurrentPage()->frame(post::FrameType::kMenuBar).control(0));
  }

  post::DateTimeControl& Focused() {
    post::Frame& pane = app().CurrentPage()->questions();
    return static_cast<post::DateTimeControl&>(pane.control(*pane.focus()));
  }

  void SetClock(uint16_t year, uint8_t month, uint8_t day) {
    ASSERT_OK(firmware.real_time_clock().Set(
        {.Year = year, .Month = month, .Day = day, .Hour = 12, .Minute = 0, .Second = 0}));
    Show();
  }

  bool Shows(std::u16string_view text) { return Screen().find(text) != std::u16string::npos; }
};

TEST_F(Application, OpensOnTheFirstTabWithItsTitleLegendAndVersion) {
  EXPECT_EQ(PageTitle(), u"Favorites");
  EXPECT_NE(Row(0).find(u"Setup"), std::u16string::npos);
  EXPECT_NE(Row(1).find(u"Favorites  Main  Tuning"), std::u16string::npos) << Narrow(Screen());
  EXPECT_NE(Row(16).find(u"Select Screen"), std::u16string::npos);
  EXPECT_NE(Row(30).find(u"Version 2."), std::u16string::npos);
  // The bar stands on its own page's title, in the colours of the pane.
  const size_t column = Row(1).find(u"Favorites");
  EXPECT_EQ(firmware.console().At(column, 1).attribute,
            post::TextAttribute(EFI_BLUE, EFI_LIGHTGRAY));
  EXPECT_EQ(firmware.console().At(Row(1).find(u"Main"), 1).attribute,
            post::TextAttribute(EFI_WHITE, EFI_BLUE));
}

TEST_F(Application, ItsLoopReadsKeysUntilTheUserLeaves) {
  for (const KeyRecord& key : {ScanKey(SCAN_RIGHT), ScanKey(SCAN_RIGHT), kEscapeKey, kEnterKey})
    firmware.keyboard().Press(key);
  app().Run();
  EXPECT_TRUE(app().exit());
  EXPECT_EQ(PageTitle(), u"Tuning");
  EXPECT_NE(Screen().find(u"Memory Profile"), std::u16string::npos);
}

TEST_F(Application, LeftAndRightWrapAroundTheBar) {
  ASSERT_OK(Press(ScanKey(SCAN_LEFT)));
  EXPECT_EQ(PageTitle(), u"Exit");
  ASSERT_OK(Press(ScanKey(SCAN_RIGHT)));
  EXPECT_EQ(PageTitle(), u"Favorites");
  ASSERT_OK(Press(ScanKey(SCAN_RIGHT)));
  EXPECT_EQ(PageTitle(), u"Main");
  EXPECT_EQ(app().navigation_kind(), post::NavigationKind::kNone);  // The draw has seen it.
}

TEST_F(Application, EnterOpensALinkAndEscGoesBackTheWayItCame) {
  ASSERT_TRUE(OpenPageTitled(u"Advanced"));
  ASSERT_TRUE(FocusPrompt(u"CPU Configuration"));
  ASSERT_OK(Press(kEnterKey));
  EXPECT_EQ(PageTitle(), u"CPU Configuration");
  // A sub-page's bar shows only its tab, and Left and Right stay on the page.
  EXPECT_TRUE(Bar().sub_page_mode());
  EXPECT_EQ(Row(1).find(u"Main"), std::u16string::npos);
  EXPECT_NE(Row(1).find(u"Advanced"), std::u16string::npos);
  ASSERT_OK(Press(ScanKey(SCAN_RIGHT)));
  EXPECT_EQ(PageTitle(), u"CPU Configuration");

  ASSERT_TRUE(FocusPrompt(u"Power Saving"));
  ASSERT_OK(Press(kEnterKey));
  EXPECT_EQ(PageTitle(), u"Power Saving");
  ASSERT_OK(Press(kEscapeKey));
  EXPECT_EQ(PageTitle(), u"CPU Configuration");
  ASSERT_OK(Press(kEscapeKey));
  EXPECT_EQ(PageTitle(), u"Advanced");
  EXPECT_FALSE(app().exit());
}

// The Exit tab's links ask with the text setup's own boxes: "No" stays, "Yes" saves and leaves.
TEST_F(Application, TheExitTabsLinksAskAndLeaveThroughTheTextBoxes) {
  ASSERT_TRUE(OpenPageTitled(u"Exit"));
  ASSERT_TRUE(FocusPrompt(u"Save Changes and Reset"));
  firmware.keyboard().Press(ScanKey(SCAN_RIGHT));  // To "No".
  firmware.keyboard().Press(kEnterKey);
  ASSERT_OK(Press(kEnterKey));
  EXPECT_EQ(firmware.keyboard().unread(), 0u);
  EXPECT_FALSE(app().exit());
  EXPECT_FALSE(engine::Variables().changes_saved_flag);

  firmware.keyboard().Press(kEnterKey);
  ASSERT_OK(Press(kEnterKey));
  EXPECT_TRUE(app().exit());
  EXPECT_TRUE(engine::Variables().changes_saved_flag);
  EXPECT_TRUE(engine::Variables().defaults_loaded_flag) << "leaving restarts the machine";
}

// A driver's form that a controller needs is hung below the driver health page and shown there,
// with the bar of a sub-page.
TEST_F(Application, ADriversFormOpensBelowTheDriverHealthPage) {
  ASSERT_OK(post::CountDriverHealthControllers(0));
  const auto& nodes = post::DriverHealth().nodes;
  const auto node = std::ranges::find(nodes, EFI_DRIVER_HEALTH_STATUS::ConfigurationRequired,
                                      &post::DriverHealthNode::status);
  ASSERT_NE(node, nodes.end());
  ASSERT_TRUE(OpenPageTitled(u"Driver Health"));
  const PageId health_page = app().current_page();
  engine::ControlInfo control{.page_id = health_page};
  firmware.keyboard().Press(kEnterKey);  // The driver's messages.
  firmware.keyboard().Press(kEnterKey);
  post::ProcessDriverHealthItem(control, static_cast<size_t>(node - nodes.begin()));
  Show();
  ASSERT_NE(control.destination_page_id, kNoPage);
  EXPECT_EQ(app().current_page(), control.destination_page_id);
  EXPECT_EQ(app().CurrentPageInfo()->parent_page_id, health_page);
  EXPECT_TRUE(Bar().sub_page_mode());
}

TEST_F(Application, AChangeToAQuestionThatNeedsAResetMarksTheReset) {
  ASSERT_TRUE(OpenPageTitled(u"Advanced"));
  ASSERT_TRUE(FocusPrompt(u"Virtualization"));
  EXPECT_TRUE(Shows(u"[Enabled]"));
  EXPECT_FALSE(engine::Variables().defaults_loaded_flag);
  ASSERT_OK(Press(CharacterKey(u'+')));
  EXPECT_TRUE(Shows(u"[Disabled]"));
  EXPECT_TRUE(engine::Variables().defaults_loaded_flag);
}

// A new language changes every text, so the engine has the whole page drawn again.
TEST_F(Application, TheEngineCanAskForTheWholePageAgain) {
  EXPECT_FALSE(app().redraw());
  EXPECT_EQ(Port<engine::TextApplicationPort>().CurrentPage(), app().current_page());
  ASSERT_OK(engine::SetVariableValue(VariableIndex::kLanguage, 0, AsBytes(uint16_t{0})));
  EXPECT_TRUE(app().redraw());
}

// A drive password that was set or removed changes what the drive's page shows.
TEST_F(Application, ADrivesNewSecurityStateIsDrawnAgain) {
  EXPECT_FALSE(app().redraw());
  post::RefreshHddSecurityStatus();
  EXPECT_TRUE(app().redraw());
}

TEST_F(Application, EscOnATabAsksBeforeLeavingSetup) {
  firmware.keyboard().Press(ScanKey(SCAN_RIGHT));  // To "No".
  firmware.keyboard().Press(kEnterKey);
  ASSERT_OK(Press(kEscapeKey));
  EXPECT_FALSE(app().exit());
  EXPECT_EQ(PageTitle(), u"Favorites");
  firmware.keyboard().Press(kEnterKey);
  ASSERT_OK(Press(kEscapeKey));
  EXPECT_TRUE(app().exit());
}

TEST_F(Application, TheLegendsLinesAndARightClickAreThePointersWaysOut) {
  constexpr uint32_t kRightClick = 1;
  constexpr uint32_t kLeftClick = 2;
  auto click = [&](uint32_t column, uint32_t row, uint32_t kind) {
    post::TextAction action;
    action.kind = post::InputKind::kClick;
    action.mouse = {.row = row, .column = column, .kind = kind};
    return Handle(action);
  };
  // A right click on the questions asks to leave; "No" stays.
  firmware.keyboard().Press(ScanKey(SCAN_RIGHT));
  firmware.keyboard().Press(kEnterKey);
  (void)click(10, 10, kRightClick);
  EXPECT_FALSE(app().exit());
  EXPECT_EQ(firmware.keyboard().unread(), 0u);
  // The "Save & Exit" line asks to save; "No" stays, and nothing was saved.
  ASSERT_NE(Row(23).find(u"Save & Exit"), std::u16string::npos);
  firmware.keyboard().Press(ScanKey(SCAN_RIGHT));
  firmware.keyboard().Press(kEnterKey);
  (void)click(70, 23, kLeftClick);
  EXPECT_FALSE(app().exit());
  EXPECT_FALSE(engine::Variables().changes_saved_flag);
  // A click on the legend's "ESC: Exit" line asks to leave; "Yes" leaves.
  ASSERT_NE(Row(24).find(u"ESC: Exit"), std::u16string::npos);
  firmware.keyboard().Press(kEnterKey);
  (void)click(70, 24, kLeftClick);
  EXPECT_TRUE(app().exit());
}

// On a modal page the panes take no clicks: a right click there does not ask to leave.
TEST_F(Application, AModalPageKeepsThePointerToItsControls) {
  constexpr uint32_t kRightClick = 1;
  auto& page = *engine::Tables().pages[app().current_page()];
  page.flags.Set(PageFlag::kModal);
  post::TextAction action;
  action.kind = post::InputKind::kClick;
  action.mouse = {.row = 10, .column = 10, .kind = kRightClick};
  firmware.keyboard().Press(kEnterKey);  // "Yes", should a box ask.
  (void)Handle(action);
  EXPECT_FALSE(app().exit());
  EXPECT_EQ(firmware.keyboard().unread(), 1u);
  page.flags.Clear(PageFlag::kModal);
}

TEST_F(Application, TheLegendsSaveAndExitLineSavesAndLeaves) {
  constexpr uint32_t kLeftClick = 2;
  post::TextAction action;
  action.kind = post::InputKind::kClick;
  action.mouse = {.row = 23, .column = 70, .kind = kLeftClick};
  firmware.keyboard().Press(kEnterKey);
  (void)Handle(action);
  EXPECT_TRUE(app().exit());
  EXPECT_TRUE(engine::Variables().changes_saved_flag);
}

TEST_F(Application, ALongPageScrollsWithAThumbToItsEnd) {
  ASSERT_TRUE(OpenPageTitled(u"Onboard Devices"));
  const post::Frame& pane = app().CurrentPage()->questions();
  ASSERT_TRUE(pane.scroll_bar_shown());
  EXPECT_EQ(firmware.console().At(kScrollColumn, 3).character, u'\x25B2');
  EXPECT_EQ(firmware.console().At(kScrollColumn, 29).character, u'\x25BC');
  EXPECT_EQ(firmware.console().At(kScrollColumn, 4).character, u'\x2588');
  ASSERT_OK(Press(ScanKey(SCAN_END)));
  EXPECT_EQ(pane.last_visible(), pane.control_count() - 1);
  EXPECT_GT(pane.first_visible(), 0u);
  EXPECT_EQ(firmware.console().At(kScrollColumn, 28).character, u'\x2588');
  EXPECT_EQ(firmware.console().At(kScrollColumn, 4).character, u'\x2591');
  ASSERT_OK(Press(ScanKey(SCAN_HOME)));
  EXPECT_EQ(pane.first_visible(), 0u);
}

// A key that nothing takes is refused, unless it stands for no key at all.
TEST_F(Application, OnlyKeysThatAreNoKeysPassUntaken) {
  constexpr uint32_t kSilentKey = 85;
  KeyRecord untaken = CharacterKey(u'q');
  EXPECT_EQ(Press(untaken), EFI_UNSUPPORTED);
  untaken.physical_key = kSilentKey;
  EXPECT_OK(Press(untaken));
  EXPECT_OK(Press(ScanKey(SCAN_NULL)));
  EXPECT_EQ(PageTitle(), u"Favorites");
}

TEST_F(Application, TheDateShowsItsWeekdayAndStepsToADayTheMonthHas) {
  ASSERT_TRUE(OpenPageTitled(u"Main"));
  SetClock(2024, 2, 29);
  EXPECT_TRUE(Shows(u"[Thursday 02/29/2024]")) << Narrow(Screen());
  // A weekday of wide characters puts the fields after its cells, not after its characters.
  ASSERT_OK(engine::SetHiiStringAllLanguages(engine::OwnStrings(), strings::kThursday, u"木曜日"));
  SetClock(2024, 2, 29);
  EXPECT_TRUE(Shows(u"[木曜日 02/29/2024]")) << Narrow(Screen());

  SetClock(2024, 4, 30);
  ASSERT_TRUE(FocusPrompt(u"System Date"));
  ASSERT_OK(Press(ScanKey(SCAN_NULL)));  // No key: nothing changes.
  ASSERT_OK(Press(CharacterKey(u'\t')));
  EXPECT_EQ(Focused().field(), 1u);
  ASSERT_OK(Press(CharacterKey(u'+')));
  EXPECT_EQ(firmware.real_time_clock().Now().Day, 1);
  EXPECT_EQ(firmware.real_time_clock().Now().Month, 4);
  EXPECT_TRUE(Shows(u"04/01/2024")) << Narrow(Screen());
  // The step is what the next commit stores, not digits from before it.
  ASSERT_OK(Press(CharacterKey(u'\t')));
  EXPECT_EQ(firmware.real_time_clock().Now().Day, 1);
}

TEST_F(Application, AYearTheClockRefusesLeavesTheDateAsItWas) {
  ASSERT_TRUE(OpenPageTitled(u"Main"));
  SetClock(2099, 3, 15);
  ASSERT_TRUE(FocusPrompt(u"System Date"));
  ASSERT_OK(Press(CharacterKey(u'\t')));
  ASSERT_OK(Press(CharacterKey(u'\t')));
  ASSERT_OK(Press(CharacterKey(u'+')));
  const EFI_TIME now = firmware.real_time_clock().Now();
  EXPECT_EQ(now.Year, 2099);
  EXPECT_EQ(now.Day, 15) << "the day is not traded for a year";
  EXPECT_EQ(Focused().entry(), u"2099");

  // Backwards, the day steps back until the month has it.
  ASSERT_OK(Press(kEscapeKey));  // The step's pending year is not to be stored again.
  SetClock(2024, 3, 31);
  ASSERT_OK(Press(CharacterKey(u'\t')));  // Round to the month.
  EXPECT_EQ(Focused().field(), 0u);
  ASSERT_OK(Press(CharacterKey(u'-')));
  EXPECT_EQ(firmware.real_time_clock().Now().Month, 2);
  EXPECT_EQ(firmware.real_time_clock().Now().Day, 29);
}

TEST_F(Application, TypedDateDigitsAreStoredAndEscDropsThem) {
  ASSERT_TRUE(OpenPageTitled(u"Main"));
  SetClock(2024, 3, 15);
  ASSERT_TRUE(FocusPrompt(u"System Date"));
  ASSERT_OK(Press(CharacterKey(u'1')));
  EXPECT_EQ(Focused().entry(), u"31");
  ASSERT_OK(Press(CharacterKey(u'2')));
  EXPECT_EQ(Focused().entry(), u"12");
  ASSERT_OK(Press(CharacterKey(u'\t')));
  EXPECT_EQ(firmware.real_time_clock().Now().Month, 12);

  ASSERT_OK(Press(CharacterKey(u'\t')));  // The year.
  for (char16_t digit : std::u16string_view(u"999")) ASSERT_OK(Press(CharacterKey(digit)));
  EXPECT_EQ(Focused().entry(), u"4999");
  ASSERT_OK(Press(kEscapeKey));
  EXPECT_FALSE(Focused().entry());
  EXPECT_EQ(firmware.real_time_clock().Now().Year, 2024);
  EXPECT_EQ(PageTitle(), u"Main");  // Esc was the field's.
}

TEST_F(Application, AnIdleClockAdvancesOnScreen) {
  ASSERT_TRUE(OpenPageTitled(u"Main"));
  const std::u16string before = Screen();
  ASSERT_NE(before.find(u"[12:00:00]"), std::u16string::npos);
  firmware.Advance(3s);
  for (int tick = 0; tick < 10; ++tick) (void)Tick();
  EXPECT_NE(Screen().find(u"[12:00:03]"), std::u16string::npos) << Narrow(Screen());
}

TEST_F(Application, ATimeFieldWrapsAndTakesTheLastTwoDigits) {
  ASSERT_TRUE(OpenPageTitled(u"Main"));
  ASSERT_TRUE(FocusPrompt(u"System Time"));
  ASSERT_OK(Press(CharacterKey(u'-')));
  EXPECT_EQ(firmware.real_time_clock().Now().Hour, 11);
  ASSERT_OK(Press(CharacterKey(u'\t')));
  ASSERT_OK(Press(CharacterKey(u'\t')));
  ASSERT_OK(Press(CharacterKey(u'\t')));  // Round to the hours again.
  for (char16_t digit : std::u16string_view(u"123")) ASSERT_OK(Press(CharacterKey(digit)));
  EXPECT_EQ(Focused().entry(), u"23");
  ASSERT_OK(Press(kEnterKey));
  EXPECT_EQ(firmware.real_time_clock().Now().Hour, 23);
  EXPECT_EQ(Focused().field(), 1u);
}

// Three disks to boot from, in the order 3, 1, 2, listed on the boot page a place a question, and
// a hidden option at the end that gets no place.
class BootOrderPlaces : public Application {
 protected:
  BootOrderPlaces() {
    constexpr uint16_t kHidden = 4;
    for (const uint16_t number : {1, 2, 3, 4}) {
      const uefi::DevicePath path = SataDevicePath(number).WithFile(u"\\loader.efi");
      Flags<LoadOptionFlag> attributes{LoadOptionFlag::kActive};
      attributes.Set(LoadOptionFlag::kHidden, number == kHidden);
      ByteWriter option;
      option.Write(attributes.raw()).Write(static_cast<uint16_t>(path.bytes().size()));
      option.WriteUcs2String(WideSPrint(u"Disk %d", number)).Write(path.bytes());
      firmware.variables().Put({post::BootVariableName(number)}, option.bytes());
    }
    const OptionOrder order{3, 1, 2, kHidden};
    firmware.variables().Put(kBootOrderVariable, AsBytes(std::span(order)));
  }

  static OptionOrder Order() {
    return ParseOptionOrder(engine::GetCachedVariable(VariableIndex::kBootOrder));
  }
};

// '+' and '-' on a place of the boot order trade its entry with the neighbour's. The places are
// made from the boot page's question as the setup makes them, a question for each.
TEST_F(BootOrderPlaces, PlusAndMinusMoveAnEntryAPlace) {
  std::vector<std::unique_ptr<post::OneOfControl>> places;
  for (const auto& record : engine::LiveControls()) {
    if (record->variable_index != VariableIndex::kBootOrder) continue;
    for (auto& place : frontend::ExpandSpecialControl(*record)) {
      places.push_back(std::make_unique<post::OneOfControl>(std::move(place)));
      places.back()->SetDimensions(post::PromptColumnWidth() + 20, 1);
    }
  }
  ASSERT_EQ(places.size(), 3u);  // The hidden option has no place.
  const auto press = [&](size_t place, char16_t character) {
    EXPECT_TRUE(places[place]->SetFocus(true));
    return test::PressKey(*places[place], character);
  };
  ASSERT_EQ(Order(), (OptionOrder{3, 1, 2, 4}));
  ASSERT_OK(press(0, u'+'));
  EXPECT_EQ(Order(), (OptionOrder{3, 1, 2, 4})) << "the first place has none above it";
  ASSERT_OK(press(0, u'-'));
  EXPECT_EQ(Order(), (OptionOrder{1, 3, 2, 4}));
  EXPECT_EQ(places[0]->ValueText(), u"Disk 1");
  ASSERT_OK(press(2, u'-'));
  EXPECT_EQ(Order(), (OptionOrder{1, 3, 2, 4}))
      << "the hidden option below the last place has no place to trade";
  ASSERT_OK(press(2, u'+'));
  EXPECT_EQ(Order(), (OptionOrder{1, 2, 3, 4}));
}

// Keys at random over every page. Boxes that they open get an Enter; the run ends when one of
// them leaves setup. Sanitizers report what goes wrong on the way.
TEST_F(Application, ARandomRunOfKeysKeepsTheApplicationWhole) {
  std::mt19937 random(20261229);
  const std::array keys{ScanKey(SCAN_UP),    ScanKey(SCAN_DOWN),    ScanKey(SCAN_LEFT),
                        ScanKey(SCAN_RIGHT), ScanKey(SCAN_PAGE_UP), ScanKey(SCAN_PAGE_DOWN),
                        ScanKey(SCAN_HOME),  ScanKey(SCAN_END),     kEnterKey,
                        kEscapeKey,          CharacterKey(u'+'),    CharacterKey(u'-'),
                        CharacterKey(u'\t'), CharacterKey(u'7'),    CharacterKey(u'0'),
                        CharacterKey(u'k'),  CharacterKey(u'm'),    ScanKey(SCAN_F2),
                        CharacterKey(u'\b'), CharacterKey(u'x')};
  constexpr size_t kPresses = 1500;
  size_t pages_seen = 0;
  PageId last = kNoPage;
  for (size_t i = 0; i < kPresses && !app().exit(); ++i) {
    // Whatever box a key opens is answered; unread answers are dropped before the next key.
    firmware.keyboard().Press(kEscapeKey);
    const KeyRecord& key = keys[random() % keys.size()];
    // Leaving is asked for with Esc on a tab; those are answered "No" here by the Esc above.
    (void)Press(key);
    if (i % 7 == 0) (void)Tick();
    if (app().current_page() != last) ++pages_seen;
    last = app().current_page();
    ASSERT_NE(app().CurrentPage(), nullptr);
  }
  EXPECT_GT(pages_seen, 5u);
}

}  // namespace
}  // namespace vorn::test
