// The graphical setup on the board, entered as a user enters it: DEL at the logo.
#include <optional>

#include <gmock/gmock.h>

#include "engine/core/flow_state.h"
#include "engine/flow/confirm_prompt.h"
#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/condition_question.h"
#include "engine/variables/control_values.h"
#include "engine/variables/ports.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/control_rows.h"
#include "frontend/menu/engine_item.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/refresh.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/front_page.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/window_state.h"
#include "platform/base/text.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/raid_config.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "post/core/languages.h"
#include "post/text/text_screen.h"
#include "resources/theme/palette.h"
#include "tests/engine/support/test_driver.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "tests/system/support/board_system.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/text/tooltip.h"

namespace vorn::test {
namespace {

using frontend::AdvancedModeTree;
using frontend::EngineItem;
using frontend::MenuNode;

class AdvancedMode : public SetupOnBoard {
 protected:
  static MenuNode* CurrentPage() { return frontend::CurrentPageNode(); }

  static std::u16string CurrentTitle() {
    const frontend::PagePtr page = frontend::FindPageByPageId(frontend::Window().current_page);
    return page ? frontend::GetPageTitle(*page) : u"";
  }

  // The page of one of a test driver's forms.
  static frontend::PagePtr PageOfForm(const TestDriver& driver, EFI_FORM_ID form) {
    for (const frontend::PagePtr& page : engine::LivePages()) {
      if (page->handle == driver.handle() && page->form_id == form) return page;
    }
    return nullptr;
  }

  // The form of the page shown, and its title with the path above it.
  static EFI_FORM_ID ShownForm() {
    return frontend::FindPageByPageId(frontend::Window().current_page)->form_id;
  }
  static std::string ShownTitlePath() {
    frontend::MenuNode* page = frontend::CurrentPageNode();
    return Narrow(toolkit::TextOf((*page)[frontend::advanced::kPageHeader].widget()->GetValue()));
  }

  // Down from the page's first row until a control of that type has the focus.
  frontend::ControlPtr FocusControlOfType(ControlType type) {
    for (int step = 0; step < 60; ++step) {
      const frontend::ControlPtr control = FocusedControl();
      if (control && control->type == type) return control;
      Press(ScanKey(SCAN_DOWN));
    }
    return nullptr;
  }
};

TEST_F(AdvancedMode, DelAtTheLogoOpensTheWindowOnTheMainTabAndTheTabsCanBeWalked) {
  EnterSetup();
  const frontend::PagePtr main = frontend::FindBoardPage(board_form::kMain);
  ASSERT_TRUE(main);
  EXPECT_EQ(frontend::Window().current_page, main->page_id);
  EXPECT_EQ(frontend::Window().tabs.size(), std::size(board_form::kTabs));
  SaveScreenshot(firmware.display(), "setup_main");

  Press(ScanKey(SCAN_LEFT));
  std::vector<std::u16string> titles{CurrentTitle()};
  for (size_t tab = 1; tab < frontend::Window().tabs.size(); ++tab) {
    Press(ScanKey(SCAN_RIGHT));
    titles.push_back(CurrentTitle());
    SaveScreenshot(firmware.display(), "setup_tab_" + std::to_string(tab));
  }
  // Every tab showed a page of its own.
  std::ranges::sort(titles);
  EXPECT_EQ(std::ranges::unique(titles).begin(), titles.end());
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

uint64_t CachedValue(const engine::ControlInfo& control) {
  Bytes bytes(engine::GetControlStorageWidth(control));
  EXPECT_OK(
      engine::GetVariableValue(control.variable_index, engine::GetQuestionOffset(control), bytes));
  uint64_t value = 0;
  for (size_t i = bytes.size(); i > 0; --i) value = (value << 8) | bytes[i - 1];
  return value;
}

struct Edit {
  EFI_FORM_ID form;
  ControlType type;
  std::vector<KeyRecord> keys;
};

TEST_F(AdvancedMode, AOneOfASwitchAndANumberAreChangedByKeyboardAndStoredInTheCache) {
  const Edit edits[] = {
      {board_form::kTuning, ControlType::kOneOf, {kEnterKey, ScanKey(SCAN_DOWN), kEnterKey}},
      {board_form::kAdvanced, ControlType::kCheckbox, {kEnterKey}},
      {board_form::kAdvanced, ControlType::kCheckbox, {CharacterKey(u'+')}},
      {board_form::kAdvanced, ControlType::kCheckbox, {CharacterKey(u'-')}},
      {board_form::kBoot, ControlType::kNumeric, {CharacterKey(u'7'), kEnterKey}},
  };
  EnterSetup();
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.form);
    frontend::SelectMenuTab(edit.form);
    Settle();
    const frontend::ControlPtr control = FocusControlOfType(edit.type);
    ASSERT_TRUE(control);
    const uint64_t before = CachedValue(*control);
    for (const KeyRecord& key : edit.keys) Press(key);
    EXPECT_NE(CachedValue(*control), before);
    SaveScreenshot(firmware.display(), "setup_edited_" + std::to_string(edit.form));
  }
}

// A checkbox on the advanced tab changed and not saved, and the way out by Esc.
class LeavingByEsc : public AdvancedMode {
 protected:
  void ChangeACheckbox() {
    EnterSetup();
    frontend::SelectMenuTab(board_form::kAdvanced);
    Settle();
    ASSERT_TRUE(FocusControlOfType(ControlType::kCheckbox));
    stored = firmware.variables().Get(kSetupVariable);
    Press(kEnterKey);
    ASSERT_NE(engine::GetCachedVariable(VariableIndex::kSetup), stored);
  }

  Bytes stored;
};

// What a node of the page shown that stands for the control shows.
toolkit::Value ShownOf(const engine::ControlInfo& control, EngineItem::Role role) {
  toolkit::Value shown;
  frontend::CurrentPageNode()->ForEachNode([&](MenuNode& node) {
    EngineItem* item = node.descriptor().AsEngineItem();
    if (item && item->role() == role && item->control().get() == &control && node.widget())
      shown = node.widget()->GetValue();
  });
  return shown;
}

// A page shown again is not read again while nothing that it shows has changed; a value written
// straight into the cache, as the board may through the pointers it is lent, and a text changed
// while it was hidden both show.
TEST_F(AdvancedMode, APageShownAgainShowsWhatChangedWhileItWasHidden) {
  EnterSetup();
  frontend::SelectMenuTab(board_form::kAdvanced);
  Settle();
  const frontend::ControlPtr control = FocusControlOfType(ControlType::kCheckbox);
  ASSERT_TRUE(control);
  const uint64_t before = CachedValue(*control);
  const auto away_and_back = [&] {
    frontend::SelectMenuTab(board_form::kTuning);
    Settle();
    const size_t reads = firmware.hii().string_reads();
    frontend::SelectMenuTab(board_form::kAdvanced);
    Settle();
    return firmware.hii().string_reads() - reads;
  };
  const size_t unchanged = away_and_back();
  EXPECT_EQ(std::get<uint64_t>(ShownOf(*control, EngineItem::Role::kValue)), before);

  const MutableByteSpan lent = engine::Variables().cache.Held(control->variable_index);
  lent[engine::GetQuestionOffset(*control)] ^= 1;
  EXPECT_GT(away_and_back(), unchanged);
  EXPECT_EQ(std::get<uint64_t>(ShownOf(*control, EngineItem::Role::kValue)), before ^ 1);

  ASSERT_OK(engine::SetHiiString(control->handle, control->prompt_id, "en-US", u"Renamed"));
  away_and_back();
  EXPECT_EQ(toolkit::TextOf(ShownOf(*control, EngineItem::Role::kPrompt)), u"Renamed");
}

// Among a top page's rows Esc offers to leave setup, and Yes leaves it with nothing stored.
TEST_F(LeavingByEsc, OnATopPageItAsksAndYesLeavesSetupWithoutSaving) {
  ASSERT_NO_FATAL_FAILURE(ChangeACheckbox());
  const MenuNode* window = AdvancedModeTree();

  Press(kEscapeKey);
  EXPECT_FALSE(frontend::IsShown(AdvancedModeTree()));
  SaveScreenshot(firmware.display(), "setup_exit_question");
  Press(ScanKey(SCAN_LEFT));  // From No to Yes.
  SaveScreenshot(firmware.display(), "setup_exit_yes");
  Press(kEnterKey);
  EXPECT_FALSE(frontend::IsShown(frontend::FrontPageTree()));

  // Setup is left; a board that cannot boot enters it again, with a window of its own.
  EXPECT_TRUE(firmware.processor().RunUntil([&] { return AdvancedModeTree() != window; }));
  EXPECT_EQ(firmware.variables().Get(kSetupVariable), stored);
}

// In the top bar Esc asks the same, and Yes discards on the way to the front page.
TEST_F(LeavingByEsc, InTheTopBarItAsksAndYesShowsTheFrontPageWithoutSaving) {
  ASSERT_NO_FATAL_FAILURE(ChangeACheckbox());
  MenuNode& bar = (*AdvancedModeTree())[frontend::advanced::kTopBar];
  Press(KeyRecord{.character = CHAR_TAB});
  const toolkit::CView* focused = toolkit::App().GetFocusedView();
  ASSERT_TRUE(bar.view() && focused && focused->IsInside(*bar.view()));

  Press(kEscapeKey);
  Press(ScanKey(SCAN_LEFT));  // From No to Yes.
  Press(kEnterKey);
  EXPECT_TRUE(frontend::IsShown(frontend::FrontPageTree()));
  EXPECT_EQ(engine::GetCachedVariable(VariableIndex::kSetup), stored);
  EXPECT_EQ(firmware.variables().Get(kSetupVariable), stored);
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

bool WithinScreen(const toolkit::CView& view, const Display& display) {
  const graphics::IntRect bounds = view.GetBounds();
  return bounds.left >= 0 && bounds.top >= 0 &&
         bounds.left + bounds.width() <= static_cast<int32_t>(display.width()) &&
         bounds.top + bounds.height() <= static_cast<int32_t>(display.height());
}

// Whole where it is seen: inside every view above it that clips what it holds.
bool WhollyShown(const toolkit::CView& view) {
  const graphics::IntRect bounds = view.GetBounds();
  for (const toolkit::CView* above = view.GetClippingAncestor(); above;
       above = above->GetClippingAncestor()) {
    const graphics::IntRect window = above->GetBounds();
    if (bounds.left < window.left || bounds.top < window.top || bounds.right > window.right ||
        bounds.bottom > window.bottom) {
      return false;
    }
    if (!above->GetParent()) break;
  }
  return true;
}

class SmallAndLargeScreens : public AdvancedMode,
                             public testing::WithParamInterface<Display::Resolution> {};

// Every tab lies wholly on the screen, and so does every value of a tab's page once the keys have
// brought it into view, with the whole of its row's band, going down and coming back up.
TEST_P(SmallAndLargeScreens, EverythingOnEveryTabIsWithinTheScreen) {
  firmware.display().SetModes({GetParam()});
  EnterSetup();
  ASSERT_EQ(firmware.display().width(), GetParam().width);
  for (const frontend::MenuTab& tab : frontend::Window().tabs) {
    ASSERT_TRUE(tab.node && tab.node->view());
    EXPECT_TRUE(WithinScreen(*tab.node->view(), firmware.display()));
  }
  for (size_t tab = 0; tab < frontend::Window().tabs.size(); ++tab) {
    frontend::SelectTabPage(frontend::Window().tabs[tab].page);
    Settle();
    size_t rows = 0;
    CurrentPage()->ForEachNode([&](MenuNode& node) {
      if (node.view() && node.view()->IsFocusable()) ++rows;
    });
    // Down to the end and back up.
    for (size_t step = 0; step < 2 * rows; ++step) {
      const toolkit::CView* focused = toolkit::App().GetFocusedView();
      ASSERT_TRUE(focused) << "tab " << tab;
      EXPECT_TRUE(WithinScreen(*focused, firmware.display())) << "tab " << tab << " step " << step;
      // The whole row, its band, not only the control in it that has the focus.
      const toolkit::CView* band = focused;
      (*CurrentPage())[frontend::advanced::kPageBody].ForEachChild([&](MenuNode& line) {
        if (line.view() && focused->IsInside(*line.view())) band = line.view();
      });
      EXPECT_TRUE(WhollyShown(*band)) << "tab " << tab << " step " << step;
      Press(ScanKey(step < rows ? SCAN_DOWN : SCAN_UP));
    }
  }
  SaveScreenshot(firmware.display(), "setup_at_" + std::to_string(GetParam().width) + "x" +
                                         std::to_string(GetParam().height));
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallAndLargeScreens,
                         testing::Values(Display::Resolution{1024, 600},
                                         Display::Resolution{1024, 768},
                                         Display::Resolution{1280, 1024}));

TEST_F(AdvancedMode, PoolUseDoesNotGrowOverManyPageSwitches) {
  EnterSetup();
  const auto walk_all_tabs = [&] {
    for (const frontend::MenuTab& tab : frontend::Window().tabs) {
      frontend::SelectTabPage(tab.page);
      firmware.processor().RunFor(20ms);
    }
  };
  walk_all_tabs();  // Every page is built once.
  const size_t settled = firmware.pool().live_bytes();
  for (int round = 0; round < 100; ++round) walk_all_tabs();
  EXPECT_LE(firmware.pool().live_bytes(), settled);
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

TEST_F(AdvancedMode, TheExitPagesSaveAndExitStoresTheChangeAndLeaves) {
  EnterSetup();
  frontend::SelectMenuTab(board_form::kAdvanced);
  Settle();
  ASSERT_TRUE(FocusControlOfType(ControlType::kCheckbox));
  const Bytes before = firmware.variables().Get(kSetupVariable);
  Press(kEnterKey);

  frontend::SelectMenuTab(board_form::kExit);
  Settle();
  ASSERT_TRUE(FocusControlOfType(ControlType::kRef));
  const MenuNode* window = AdvancedModeTree();
  Press(kEnterKey);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return AdvancedModeTree() != window; }));
  EXPECT_NE(firmware.variables().Get(kSetupVariable), before);
}

// A driver's SendForm opens the same window, as often as it likes, and each time it closes the
// call returns.
TEST_F(AdvancedMode, SendFormOpensTheWindowAgainAndAgain) {
  StartBoard();
  const std::vector<EFI_HII_HANDLE> forms = uefi::ListPackageLists(EFI_HII_PACKAGE_FORMS);
  ASSERT_FALSE(forms.empty());
  int returned = 0;
  firmware.processor().Start([&] {
    auto* browser = uefi::Locate<EFI_FORM_BROWSER2_PROTOCOL>();
    for (int call = 0; call < 2; ++call) {
      IgnoreError(
          browser->SendForm(browser, forms.data(), forms.size(), nullptr, 0, nullptr, nullptr));
      ++returned;
    }
  });
  for (int call = 0; call < 2; ++call) {
    ASSERT_TRUE(firmware.processor().RunUntil(
        [] { return frontend::IsShown(AdvancedModeTree()) && toolkit::App().GetFocusedView(); }));
    Settle();
    LeaveSetupWithoutSaving();
    ASSERT_TRUE(firmware.processor().RunUntil([&] { return returned == call + 1; }));
  }
}

// A driver's own front page, of a class that setup lists nowhere else, opens on the form that
// SendForm names, and the call returns with what the driver's callback asked of the browser.
TEST_F(AdvancedMode, SendFormShowsTheNamedFormAndReturnsTheDriversRequest) {
  using namespace tools::forms;
  constexpr EFI_GUID kFrontPageClass = "E58809F8-FBC1-48E2-883A-A30FDC4B441E"_guid;
  constexpr EFI_QUESTION_ID kContinue = 0x1001;
  constexpr EFI_FORM_ID kSecondForm = 2;
  StartBoard();
  const FormSet front{
      .guid = "5B3F1C2A-7D4E-4A9B-8C6D-0E1F2A3B4C5D"_guid,
      .title = "Driver Front",
      .class_guids = {kFrontPageClass},
      .forms = {Form{1, "Driver Front", {Subtitle{"First form"}}},
                Form{kSecondForm, "Second Form", {Action{.prompt = "Continue", .id = kContinue}}}}};
  TestDriver driver(front);
  driver.on_call = [](const DriverCall& call) {
    if (call.question_id == kContinue && call.action == EFI_BROWSER_ACTION_CHANGED)
      *call.request = EFI_BROWSER_ACTION_REQUEST_EXIT;
    return EFI_SUCCESS;
  };
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_RESET;
  std::optional<EFI_STATUS> returned;
  firmware.processor().Start([&] {
    auto* browser = uefi::Locate<EFI_FORM_BROWSER2_PROTOCOL>();
    const EFI_HII_HANDLE handle = driver.handle();
    returned = browser->SendForm(browser, &handle, 1, &front.guid, kSecondForm, nullptr, &request);
  });
  ASSERT_TRUE(firmware.processor().RunUntil(
      [] { return frontend::IsShown(AdvancedModeTree()) && toolkit::App().GetFocusedView(); }));
  Settle();
  const frontend::PagePtr shown = frontend::FindPageByPageId(frontend::Window().current_page);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->form_id, kSecondForm);
  ASSERT_EQ(frontend::Window().tabs.size(), 1U) << "the form set has its tab";

  const frontend::ControlPtr focused = FocusedControl();
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->type, ControlType::kAction);
  Press(kEnterKey);
  Press(ScanKey(SCAN_LEFT));  // The question to leave without saving: from No to Yes.
  Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return returned.has_value(); }));
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_EXIT);
}

// A form that two others lead to: Back and the title follow the way that the user took, not the
// first form that links to it.
// Four forms, the last linked from two of the others.
tools::forms::FormSet TwoWaysToFour(EFI_GUID guid) {
  using namespace tools::forms;
  return {
      .guid = guid,
      .title = "Top",
      .forms = {
          Form{
              1, "Top", {Ref{.prompt = "To Two", .form = 2}, Ref{.prompt = "To Three", .form = 3}}},
          Form{2, "Two", {Ref{.prompt = "Two to Four", .form = 4}}},
          Form{3, "Three", {Ref{.prompt = "Three to Four", .form = 4}}},
          Form{4, "Four", {Subtitle{"The end"}}}}};
}

TEST_F(AdvancedMode, BackAndTheTitleFollowTheWayTaken) {
  StartBoard();
  const tools::forms::FormSet nested = TwoWaysToFour("6C4A2D3B-8E5F-4B0A-9D7E-1F2A3B4C5D6E"_guid);
  TestDriver driver(nested);
  std::optional<EFI_STATUS> returned;
  firmware.processor().Start([&] {
    auto* browser = uefi::Locate<EFI_FORM_BROWSER2_PROTOCOL>();
    const EFI_HII_HANDLE handle = driver.handle();
    returned = browser->SendForm(browser, &handle, 1, &nested.guid, 0, nullptr, nullptr);
  });
  ASSERT_TRUE(firmware.processor().RunUntil(
      [] { return frontend::IsShown(AdvancedModeTree()) && toolkit::App().GetFocusedView(); }));
  const auto form_page = [&](EFI_FORM_ID form) { return PageOfForm(driver, form)->page_id; };
  for (const auto& [via, name] : {std::pair{EFI_FORM_ID{2}, "Two"}, {EFI_FORM_ID{3}, "Three"}}) {
    SCOPED_TRACE(name);
    frontend::ShowSetupPage(form_page(via));
    frontend::ShowSetupPage(form_page(4));
    Settle();
    EXPECT_EQ(ShownTitlePath(), std::string("Top \\ ") + name + " \\ Four");
    frontend::ExitCurrentForm();
    Settle();
    EXPECT_EQ(ShownForm(), via);
    EXPECT_EQ(ShownTitlePath(), std::string("Top \\ ") + name);
    frontend::ExitCurrentForm();
    Settle();
    EXPECT_EQ(ShownForm(), EFI_FORM_ID{1});
  }
  LeaveSetupWithoutSaving();
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return returned.has_value(); }));
}

// A tab chosen again comes back to the form it showed, by the way the user had taken to it.
TEST_F(AdvancedMode, ATabChosenAgainKeepsTheWayTakenToItsForm) {
  TestDriver driver(TwoWaysToFour("2E9C4B71-5A3D-4F08-B6E2-7D1A9C35F0B4"_guid));
  EnterSetup();
  const auto form_page = [&](EFI_FORM_ID form) { return PageOfForm(driver, form)->page_id; };
  frontend::SelectPageById(form_page(1));
  // Not the way through Three, which the forms alone would give.
  ASSERT_EQ(frontend::GetPagePath(form_page(4)).at(1)->page_id, form_page(3));
  frontend::ShowSetupPage(form_page(2));
  frontend::ShowSetupPage(form_page(4));
  Settle();
  const std::string way = ShownTitlePath();
  EXPECT_THAT(way, testing::EndsWith("Top \\ Two \\ Four"));

  const frontend::MenuTab* tab = frontend::FindTabOfPage(form_page(4));
  ASSERT_TRUE(tab);
  const PageId own_tab = tab->page;
  const auto other = std::ranges::find_if(
      frontend::Window().tabs, [&](const frontend::MenuTab& each) { return each.page != own_tab; });
  ASSERT_NE(other, frontend::Window().tabs.end());
  frontend::MenuTabSelected(other->page);
  Settle();
  frontend::MenuTabSelected(own_tab);
  Settle();
  EXPECT_EQ(ShownForm(), EFI_FORM_ID{4});
  EXPECT_EQ(ShownTitlePath(), way);
  frontend::ExitCurrentForm();
  Settle();
  EXPECT_EQ(ShownForm(), EFI_FORM_ID{2}) << "Back went to the form that first links to it";
  frontend::ExitCurrentForm();
  Settle();
  EXPECT_EQ(ShownForm(), EFI_FORM_ID{1});
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

TEST_F(AdvancedMode, AFocusedQuestionsHelpShowsBelowThePage) {
  EnterSetup();
  frontend::SelectMenuTab(board_form::kTuning);
  Settle();
  const frontend::ControlPtr control = FocusControlOfType(ControlType::kOneOf);
  ASSERT_TRUE(control);
  const MenuNode& help = (*AdvancedModeTree())[frontend::advanced::kHelpLine];
  const std::u16string english = frontend::GetControlHelp(*control);
  EXPECT_EQ(toolkit::TextOf(help.widget()->GetValue()), english);
  EXPECT_FALSE(english.empty());

  // Another language changes it at once with the page, while the focus stays.
  engine::SetCurrentLanguageCode("de-DE");
  frontend::RefreshMainTrees();
  Settle();
  ASSERT_EQ(FocusedControl(), control);
  EXPECT_NE(frontend::GetControlHelp(*control), english);
  EXPECT_EQ(toolkit::TextOf(help.widget()->GetValue()), frontend::GetControlHelp(*control));
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// Another driver's help can be long, a list of signature hashes: it wraps within the help area,
// stays above the key legend, and a drag scrolls it.
TEST_F(AdvancedMode, ALongHelpWrapsAndScrollsInsideItsArea) {
  EnterSetup();
  std::u16string help;
  for (int line = 0; line < 12; ++line)
    help += u"SHA-256 0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0 ";
  frontend::ShowHelpText(help);
  Settle();
  frontend::MenuNode& tree = *AdvancedModeTree();
  const graphics::IntRect area = tree[frontend::advanced::kHelpArea].view()->GetBounds();
  const toolkit::CView& line = *tree[frontend::advanced::kHelpLine].view();
  const graphics::IntRect legend = tree[frontend::advanced::kKeyLegend].view()->GetBounds();
  EXPECT_LE(area.bottom, legend.top);
  EXPECT_LE(line.GetBounds().width(), area.width());
  ASSERT_GT(line.GetHeight(), area.height()) << "the help is cut to one line";

  const int32_t top = line.GetBounds().top;
  const int32_t middle_x = area.left + area.width() / 2;
  const int32_t middle_y = area.top + area.height() / 2;
  firmware.pointer().MoveTo(middle_x, middle_y);
  firmware.pointer().Press();
  Settle();
  firmware.pointer().MoveTo(middle_x, area.top);
  Settle();
  firmware.pointer().Lift();
  Settle();
  EXPECT_LT(line.GetBounds().top, top);

  // The same help shown again stays where it was scrolled to; another starts at its top.
  const int32_t scrolled = line.GetBounds().top;
  frontend::ShowHelpText(help);
  Settle();
  EXPECT_EQ(line.GetBounds().top, scrolled);
  frontend::ShowHelpText(u"SHA-1 " + help);
  Settle();
  EXPECT_EQ(line.GetBounds().top, top);
}

TEST_F(AdvancedMode, APointerAloneOpensATabAndFlipsASwitch) {
  EnterSetup();
  // At that fraction of the view's width.
  const auto click = [&](const toolkit::CView& view, int quarters = 2) {
    const graphics::IntRect bounds = view.GetBounds();
    firmware.pointer().Click(bounds.left + bounds.width() * quarters / 4,
                             bounds.top + bounds.height() / 2);
    Settle();
  };
  const frontend::PagePtr advanced = frontend::FindBoardPage(board_form::kAdvanced);
  ASSERT_TRUE(advanced);
  for (const frontend::MenuTab& tab : frontend::Window().tabs) {
    if (tab.page == advanced->page_id) click(*tab.node->view());
  }
  ASSERT_EQ(frontend::Window().current_page, advanced->page_id);

  MenuNode* value = nullptr;
  CurrentPage()->ForEachNode([&](MenuNode& node) {
    EngineItem* item = node.descriptor().AsEngineItem();
    if (item && item->role() == EngineItem::Role::kValue &&
        item->control()->type == ControlType::kCheckbox)
      value = &node;
  });
  ASSERT_TRUE(value && value->view());
  const frontend::ControlPtr control = value->descriptor().AsEngineItem()->control();
  const uint64_t before = CachedValue(*control);
  click(*value->view(), before ? 3 : 1);  // On the half that is not lit: On | Off.
  EXPECT_NE(CachedValue(*control), before);
}

// A driver that updates its form while setup runs, as one does after an action that makes
// something, has the new rows on its page when that is shown again.
TEST_F(AdvancedMode, AFormThatItsDriverUpdatedShowsItsNewRows) {
  using namespace tools::forms;
  const auto disks = [](Items items) {
    return FormSet{.guid = "5B0C7E21-9A44-4D3E-8F61-2C7D90E4A1B3"_guid,
                   .title = "Disks",
                   .forms = {Form{1, "Disks", std::move(items)}}};
  };
  TestDriver driver(disks({Action{.prompt = "Create", .id = 0x1001}}));
  EnterSetup();
  frontend::PagePtr page;
  for (const frontend::PagePtr& each : engine::LivePages()) {
    if (each->handle == driver.handle()) page = each;
  }
  ASSERT_TRUE(page);
  // The prompts of the questions that the shown page has rows for.
  const auto prompts = [] {
    std::set<std::string> found;
    CurrentPage()->ForEachNode([&](MenuNode& node) {
      if (EngineItem* item = node.descriptor().AsEngineItem())
        found.insert(Narrow(frontend::GetControlPrompt(*item->control())));
    });
    return found;
  };
  frontend::SelectPageById(page->page_id);
  Settle();
  EXPECT_THAT(prompts(), testing::Contains("Create"));
  EXPECT_THAT(prompts(), testing::Not(testing::Contains("Disk 1")));

  driver.UpdateForms(
      disks({Action{.prompt = "Create", .id = 0x1001}, Action{.prompt = "Disk 1", .id = 0x1002}}));
  Settle();
  frontend::SelectPageById(frontend::FindBoardPage(board_form::kMain)->page_id);
  frontend::SelectPageById(page->page_id);
  Settle();
  EXPECT_THAT(prompts(), testing::Contains("Create"));
  EXPECT_THAT(prompts(), testing::Contains("Disk 1"));
}

// A driver that goes away while its page is shown takes the page with it. When forms come again,
// setup shows, in place of the gone page, the page under which other drivers' forms hang.
TEST_F(AdvancedMode, APageWhoseDriverWentAwayGivesWayToTheDriversFormsPage) {
  using namespace tools::forms;
  const FormSet leaving{.guid = "0D6E2B47-31A8-4C5F-9E07-6B1F84C2D953"_guid,
                        .title = "Leaving",
                        .forms = {Form{1, "Leaving", {Action{.prompt = "Go", .id = 0x1001}}}}};
  std::optional<TestDriver> driver(std::in_place, leaving);
  EnterSetup();
  const auto page_of = [](EFI_HII_HANDLE handle) {
    frontend::PagePtr found;
    for (const frontend::PagePtr& page : engine::LivePages()) {
      if (page->handle == handle) found = page;
    }
    return found;
  };
  const frontend::PagePtr page = page_of(driver->handle());
  ASSERT_TRUE(page);
  frontend::SelectPageById(page->page_id);
  Settle();
  EXPECT_EQ(engine::Flow().shown_page_index(), page->page_id);

  const EFI_HII_HANDLE gone = driver->handle();
  driver.reset();
  Settle();
  EXPECT_FALSE(page_of(gone));
  Press(ScanKey(SCAN_DOWN));
  EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));

  driver.emplace(leaving);
  Settle();
  EXPECT_TRUE(page_of(driver->handle()));
  EXPECT_EQ(engine::Flow().shown_page_index(), engine::Tables().driver_forms_page_id);
}

// Another driver's form set of one page, which it may take away again while setup runs.
class DriverFormsGo : public AdvancedMode {
 protected:
  static tools::forms::FormSet Disks(const char* question) {
    using namespace tools::forms;
    return FormSet{.guid = "5B0C7E21-9A44-4D3E-8F61-2C7D90E4A1B3"_guid,
                   .title = "Disks",
                   .forms = {Form{1, "Disks", {Action{.prompt = question, .id = 0x1001}}}}};
  }

  // Its page, shown.
  frontend::PagePtr ShowDriverPage() {
    frontend::PagePtr page;
    for (const frontend::PagePtr& each : engine::LivePages()) {
      if (each->handle == driver->handle()) page = each;
    }
    if (!page) return nullptr;
    frontend::SelectPageById(page->page_id);
    Settle();
    return page;
  }

  std::optional<TestDriver> driver;
};

// The page goes with the forms: the window shows where other drivers' forms hang, and the page
// cannot be opened again.
TEST_F(DriverFormsGo, APageWhoseFormsAreRemovedGivesWayToTheDriversPage) {
  driver.emplace(Disks("Write Cache"));
  EnterSetup();
  const frontend::PagePtr page = ShowDriverPage();
  ASSERT_TRUE(page);
  const PageId removed = page->page_id;
  const toolkit::Weak<MenuNode> node = CurrentPage();
  ASSERT_EQ(frontend::Window().current_page, removed);
  EXPECT_EQ(engine::Flow().shown_page_index(), removed);

  driver.reset();
  Settle();
  EXPECT_FALSE(node);
  const PageId drivers = engine::Tables().driver_forms_page_id;
  EXPECT_EQ(frontend::Window().current_page, drivers);
  EXPECT_EQ(engine::Flow().shown_page_index(), drivers);
  ASSERT_TRUE(CurrentPage() && CurrentPage()->view() && CurrentPage()->view()->IsVisible());
  EXPECT_TRUE(toolkit::App().GetFocusedView());
  SaveScreenshot(firmware.display(), "setup_driver_page_removed");

  frontend::SelectPageById(removed);
  Settle();
  EXPECT_EQ(frontend::Window().current_page, drivers);
  EXPECT_FALSE(frontend::Window().pages.contains(removed));

  // Forms that another driver brings later leave the window where the user has gone since.
  const PageId main = frontend::FindBoardPage(board_form::kMain)->page_id;
  frontend::SelectPageById(main);
  Settle();
  const TestDriver other(Disks("Spin Down"));
  Settle();
  EXPECT_EQ(frontend::Window().current_page, main);
}

// Forms that come while setup runs hang below a tab. The tab that last showed their page, while
// another tab was in front, opens on its own page once they go.
TEST_F(DriverFormsGo, ATabWhoseLastPageWentOpensOnItsOwnPage) {
  EnterSetup();
  driver.emplace(Disks("Write Cache"));
  Settle();
  ASSERT_TRUE(ShowDriverPage());
  const frontend::MenuTab* tab = frontend::FindTabOfPage(frontend::Window().current_page);
  ASSERT_TRUE(tab);
  const PageId tab_page = tab->page;
  frontend::SelectMenuTab(board_form::kMain);
  Settle();
  driver.reset();
  Settle();
  frontend::SelectTabPage(tab_page);
  Settle();
  EXPECT_EQ(frontend::Window().current_page, tab_page);
}

// Forms that a driver replaces while their page is shown are shown at once, made from the new
// records, and the page that is not shown is made anew when it is next opened.
TEST_F(DriverFormsGo, FormsReplacedWhileShownAreShownAnew) {
  driver.emplace(Disks("Write Cache"));
  EnterSetup();
  ASSERT_TRUE(ShowDriverPage());
  const toolkit::Weak<MenuNode> node = CurrentPage();
  driver->UpdateForms(Disks("Read Ahead"));
  Settle();
  EXPECT_FALSE(node);
  ASSERT_TRUE(CurrentPage());
  std::set<std::string> prompts;
  CurrentPage()->ForEachNode([&](MenuNode& each) {
    if (EngineItem* item = each.descriptor().AsEngineItem())
      prompts.insert(Narrow(frontend::GetControlPrompt(*item->control())));
  });
  EXPECT_THAT(prompts, testing::ElementsAre("Read Ahead"));
  const frontend::ControlPtr question = FocusedControl();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->handle, driver->handle());
}

// The platform's boot-flow form is a page only for a start that the boot flow sent to a page.
TEST_F(AdvancedMode, TheBootFlowsOwnFormIsShownOnlyWhenTheBootFlowChoseAPage) {
  using namespace tools::forms;
  TestDriver driver(FormSet{.guid = "80E1202E-2697-4264-9CC9-80762C3E5863"_guid,
                            .title = "Boot flow",
                            .forms = {Form{1, "Boot flow", {Action{.prompt = "Go", .id = 1}}}}});
  EnterSetup();
  frontend::PagePtr page;
  for (const frontend::PagePtr& each : engine::LivePages()) {
    if (each->handle == driver.handle()) page = each;
  }
  ASSERT_TRUE(page);
  MenuNode* before = CurrentPage();
  frontend::SelectPageById(page->page_id);
  Settle();
  EXPECT_EQ(CurrentPage(), before);

  engine::Flow().AskForSetupAt(page->page_id);
  frontend::SelectPageById(page->page_id);
  Settle();
  ASSERT_NE(CurrentPage(), before);
  EXPECT_EQ(CurrentPage(), frontend::Window().pages[page->page_id].get());
}

// The key legend's buttons do what their keys do, and leave the focus where the keyboard has it.
TEST_F(AdvancedMode, EachKeyOfTheLegendIsClickedAsThatKey) {
  EnterSetup();
  MenuNode& legend = (*AdvancedModeTree())[frontend::advanced::kKeyLegend];
  const auto click = [&](size_t key) {
    ASSERT_LT(key, legend.children().size());
    const toolkit::CView* view = legend.children()[key]->view();
    ASSERT_TRUE(view);
    const graphics::IntRect bounds = view->GetBounds();
    firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
    Settle();
  };
  ASSERT_EQ(legend.children().size(), 8u);
  SaveScreenshot(firmware.display(), "setup_key_legend");

  const std::u16string first_tab = CurrentTitle();
  click(0);  // Right: the next tab.
  EXPECT_NE(CurrentTitle(), first_tab);
  const toolkit::CView* focused = toolkit::App().GetFocusedView();
  click(1);  // Down: the next row.
  EXPECT_NE(toolkit::App().GetFocusedView(), focused);
  EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));

  struct Case {
    const char* name;
    size_t key;
  };
  for (const Case c : {Case{"f2", 4}, Case{"f5", 5}, Case{"f10", 6}, Case{"esc", 7}}) {
    SCOPED_TRACE(c.name);
    click(c.key);
    EXPECT_FALSE(frontend::IsShown(AdvancedModeTree()));
    SaveScreenshot(firmware.display(), std::string("setup_legend_") + c.name);
    Press(kEscapeKey);
    EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));
  }
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// The engine's prompts open the window's box; before setup there is none, and no answer is a no.
TEST_F(AdvancedMode, APromptOutsideSetupIsAskedOnTheTextConsole) {
  StartBoard();
  // The box's first button is Yes.
  firmware.keyboard().Press(kEnterKey);
  EXPECT_TRUE(Port<engine::PromptPort>().Confirm(engine::prompts::kExitWithoutSaving));
  EXPECT_FALSE(frontend::IsShown(AdvancedModeTree()));
  firmware.keyboard().Press(ScanKey(SCAN_RIGHT));
  firmware.keyboard().Press(kEnterKey);
  EXPECT_FALSE(Port<engine::PromptPort>().Confirm(engine::prompts::kExitWithoutSaving));
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

TEST_F(AdvancedMode, APageThatIsShownAgainFocusesTheQuestionThatHadTheFocus) {
  EnterSetup();
  frontend::SelectMenuTab(board_form::kBoot);
  Settle();
  const frontend::ControlPtr chosen = FocusControlOfType(ControlType::kCheckbox);
  ASSERT_TRUE(chosen);
  Press(ScanKey(SCAN_RIGHT));
  ASSERT_NE(FocusedControl(), chosen);
  Press(ScanKey(SCAN_LEFT));
  EXPECT_EQ(FocusedControl(), chosen);
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// A board tool asks for its wizard at the next start: that start opens setup without a key, once,
// with the wizard over the window.
TEST_F(AdvancedMode, AWizardRequestOpensSetupAtTheNextStartAndIsUsedUp) {
  firmware.variables().Put(kWizardRaidFlagVariable, Bytes{1});
  BootBoard();
  ASSERT_TRUE(firmware.processor().RunUntil([] {
    return frontend::IsCurrent(AdvancedModeTree()) && !frontend::IsShown(AdvancedModeTree());
  }));
  EXPECT_EQ(firmware.variables().Get(kWizardRaidFlagVariable), Bytes{0});
}

// A request of another size is none: the setup that the empty boot ends in opens no wizard, and
// leaves the variable alone.
TEST_F(AdvancedMode, AWizardRequestOfAnotherSizeIsNone) {
  const Bytes request{1, 0};
  firmware.variables().Put(kWizardRaidFlagVariable, request);
  BootBoard();
  ASSERT_TRUE(firmware.processor().RunUntil(
      [] { return frontend::IsShown(AdvancedModeTree()) && toolkit::App().GetFocusedView(); }));
  Settle();
  EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));
  EXPECT_EQ(firmware.variables().Get(kWizardRaidFlagVariable), request);
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

TEST_F(AdvancedMode, TheHardwareMonitorShowsTheBoardsReadingsOneATick) {
  // While the pointer is held the readings wait for it.
  firmware.pointer().busy = true;
  EnterSetup();
  const std::vector<frontend::MonitorReading>& values = frontend::Window().monitor_values;
  ASSERT_EQ(values.size(), 11u);
  firmware.processor().RunFor(11 * 200ms + 300ms);
  for (const frontend::MonitorReading& value : values)
    EXPECT_EQ(engine::OwnText(value.string_id), u"N/A") << value.string_id;
  firmware.pointer().busy = false;
  // Each value is read in its own 200 ms tick, so all of them within eleven of those.
  firmware.processor().RunFor(11 * 200ms + 300ms);
  std::u16string rail_12v;
  for (const frontend::MonitorReading& value : values) {
    const std::u16string text = engine::OwnText(value.string_id);
    EXPECT_NE(text, u"N/A") << value.string_id;
    EXPECT_EQ(toolkit::TextOf(value.node->widget()->GetValue()), text);
    if (value.reading == utilities::BoardInfoItem::kRail12V) rail_12v = text;
  }
  EXPECT_THAT(Narrow(StripColorEscapes(rail_12v)), testing::MatchesRegex(R"(1[12]\.[0-9]{3} V)"));
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// The tuning page's readouts are read again on the page's tick, but not while the pointer is
// held, and not where they are out of sight.
TEST_F(AdvancedMode, ReadoutsWaitForThePointerAndForTheScreen) {
  EnterSetup();
  frontend::SelectPageById(frontend::FindBoardPage(board_form::kTuning)->page_id);
  Settle();
  MenuNode* page = CurrentPage();
  ASSERT_TRUE(page);
  std::vector<MenuNode*> readouts;
  page->ForEachNode([&](MenuNode& node) {
    EngineItem* item = node.descriptor().AsEngineItem();
    if (item && item->role() == EngineItem::Role::kReadout && node.view())
      readouts.push_back(&node);
  });
  ASSERT_FALSE(readouts.empty());
  // The readouts that the page's ticks mark to be drawn again.
  const auto refreshed = [&] {
    std::set<MenuNode*> marked;
    for (int tick = 0; tick < 4; ++tick) {
      frontend::RefreshTimedQuestions(*page);
      for (MenuNode* readout : readouts)
        if (readout->pending_refresh() != frontend::Refresh::kNothing) marked.insert(readout);
      frontend::ApplyTreeChanges(page);
    }
    return marked;
  };
  firmware.pointer().busy = true;
  EXPECT_THAT(refreshed(), testing::IsEmpty());
  firmware.pointer().busy = false;
  const std::set<MenuNode*> marked = refreshed();
  EXPECT_THAT(marked, testing::Not(testing::IsEmpty()));
  for (MenuNode* readout : marked) EXPECT_FALSE(readout->view()->IsOffScreen());
}

// The tab bar walks on from the tab that is shown, whichever row of its page has the focus.
TEST_F(AdvancedMode, RightAndLeftMoveToTheNeighbouringTabsOfTheOneShown) {
  EnterSetup();
  Press(ScanKey(SCAN_DOWN), 3);
  Press(ScanKey(SCAN_RIGHT));
  EXPECT_EQ(CurrentTitle(), u"Tuning");
  Press(ScanKey(SCAN_LEFT));
  EXPECT_EQ(CurrentTitle(), u"Main");
  Press(ScanKey(SCAN_LEFT));
  EXPECT_EQ(CurrentTitle(), u"Favorites");
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// What stands in front of the window: another tree, or the help bubble's text.
std::string InFront() {
  if (!frontend::IsShown(AdvancedModeTree())) return "a screen";
  const auto* bubble = toolkit::ControllerAs<toolkit::CTooltip>(
      toolkit::CRenderManager::GetInstance().GetTooltipView());
  if (bubble && bubble->view().IsVisible()) return Narrow(bubble->GetText());
  return "";
}

// Each tool of the top bar opens what its key opens, reached by Tab and the arrows, and clicked.
TEST_F(AdvancedMode, EachToolOfTheTopBarIsReachedByTheKeyboardAndByThePointer) {
  namespace advanced = frontend::advanced;
  struct Tool {
    frontend::ItemId id;
    std::string hover;                            // What the pointer over it shows.
    std::optional<KeyRecord> close = kEscapeKey;  // None for a bubble.
  };
  const std::string faq_bubble = "Search for more answers in the FAQ page.";
  const Tool tools[] = {
      {advanced::kLanguageTool, "Select your preferred language"},
      {advanced::kPinlistTool, "Edit the Pin list list"},
      {advanced::kFanTool, "Adjust your CPU & chassis fan"},
      {advanced::kTuningTool, "Boost up system performance"},
      {advanced::kSearchTool, "Search"},
      {advanced::kLightingTool,
       "OFF: All LUMO effects will be disabled.\r\nON: All LUMO effects "
       "will be enabled. (Default mode)\r\nRestart the system after "
       "saving the changes."},
      {advanced::kEasyModeTool, "", ScanKey(SCAN_F7)},
      {advanced::kHotKeysTool, "Display the hot keys list."},
      {advanced::kLastModifiedTool, ""},
      {advanced::kFaqTool, faq_bubble, std::nullopt},
  };
  EnterSetup();
  MenuNode& bar = (*AdvancedModeTree())[advanced::kTopBar];
  SaveScreenshot(firmware.display(), "setup_top_bar");
  const auto focused_id = [] {
    frontend::ItemId id = frontend::kNoItem;
    const toolkit::CView* focused = toolkit::App().GetFocusedView();
    AdvancedModeTree()->ForEachNode([&](MenuNode& node) {
      if (focused && node.view() == focused) id = node.id();
    });
    return id;
  };
  const auto close = [&](const Tool& tool) {
    if (tool.close) Press(*tool.close);
    ASSERT_TRUE(frontend::IsShown(AdvancedModeTree()));
    firmware.pointer().MoveTo(0, firmware.display().height() - 1);  // Off every tool.
    Settle();
  };
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.id);
    // Tab goes between the bar and the page, the arrows along the bar.
    for (int step = 0; step < 30 && focused_id() != tool.id; ++step) {
      const toolkit::CView* focused = toolkit::App().GetFocusedView();
      Press(focused && focused->IsInside(*bar.view()) ? ScanKey(SCAN_RIGHT)
                                                      : KeyRecord{.character = CHAR_TAB});
    }
    ASSERT_EQ(focused_id(), tool.id);
    if (tool.id == advanced::kPinlistTool) SaveScreenshot(firmware.display(), "setup_tool_focus");
    Press(kEnterKey);
    const std::string by_key = InFront();
    EXPECT_EQ(by_key, tool.id == advanced::kFaqTool ? faq_bubble : "a screen");
    ASSERT_NO_FATAL_FAILURE(close(tool));
    // Leaving the tool takes the bubble away.
    Press(KeyRecord{.character = CHAR_TAB});
    EXPECT_EQ(InFront(), "");

    const graphics::IntRect bounds = bar.FindNodeById(tool.id)->view()->GetBounds();
    firmware.pointer().MoveTo(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
    Settle();
    EXPECT_EQ(InFront(), tool.hover);
    if (tool.id == advanced::kLightingTool) SaveScreenshot(firmware.display(), "setup_tool_hover");
    ASSERT_NO_FATAL_FAILURE(Click(tool.id));
    EXPECT_EQ(InFront(), by_key);
    ASSERT_NO_FATAL_FAILURE(close(tool));
  }
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// A sub-page's title starts level with its Back button and keeps to one line before it: a long
// path gives up its upper pages, and a page whose own title is too long is cut at its end.
TEST_F(AdvancedMode, ASubPagesTitleKeepsToOneLineBesideItsBackButton) {
  using namespace tools::forms;
  const FormSet nested{
      .guid = "6A1D4F83-2C97-4B5E-8D30-F47E19A2C6B8"_guid,
      .title = "A Form Set Whose Title Is Long Enough",
      .forms = {
          Form{1, "A Form Set Whose Title Is Long Enough", {Ref{.prompt = "Deeper", .form = 2}}},
          Form{2, "A Form Whose Title Runs On Past The Header", {Ref{.prompt = "On", .form = 3}}},
          Form{3,
               "A Form Whose Own Title Alone Runs On Past The Width Of Any Page Header That "
               "There Is",
               {}}}};
  TestDriver driver(nested);
  EnterSetup();
  struct Case {
    EFI_FORM_ID form;
    std::u16string_view ends_with;
    bool cut_at_end;
  };
  for (const Case& c :
       {Case{2, u"\\ A Form Whose Title Runs On Past The Header", false}, Case{3, u"...", true}}) {
    SCOPED_TRACE(c.form);
    const frontend::PagePtr page = PageOfForm(driver, c.form);
    ASSERT_TRUE(page);
    frontend::SelectPageById(page->page_id);
    Settle();
    SaveScreenshot(firmware.display(), "setup_long_page_title_" + std::to_string(c.form));
    MenuNode* header = CurrentPage()->FindNodeById(frontend::advanced::kPageHeader);
    MenuNode* back = CurrentPage()->FindNodeById(frontend::advanced::kBackButton);
    MenuNode* body = CurrentPage()->FindNodeById(frontend::advanced::kPageBody);
    ASSERT_TRUE(header && header->view() && back && back->view() && body && body->view());
    const graphics::IntRect title = header->view()->GetBounds();
    const graphics::IntRect button = back->view()->GetBounds();
    EXPECT_LT(title.right, button.left);
    EXPECT_EQ(title.top, button.top);
    EXPECT_LE(title.bottom, body->view()->GetBounds().top);

    const auto& label = *header->WidgetAs<toolkit::CLabel>();
    const std::u16string& shown = label.text_element().GetText();
    EXPECT_TRUE(shown.ends_with(c.ends_with)) << Narrow(shown);
    EXPECT_EQ(shown.find(u"A Form Set"), std::u16string::npos);
    EXPECT_EQ(shown.starts_with(u"... \\ "), !c.cut_at_end);
    EXPECT_LE(label.text_element().MeasureWidth(), label.text_element().view().GetWidth());
  }
}

// A driver that rewrites its forms as the user opens one of them, as one does to list what that
// form deletes, leaves the way back: Esc climbs through the pages of the new forms to the first.
TEST_F(AdvancedMode, EscClimbsBackThroughAFormSetThatItsDriverRewroteOnTheWayDown) {
  using namespace tools::forms;
  constexpr EFI_QUESTION_ID kToList = 0x1001;
  const auto certificates = [](Text listed) {
    return FormSet{
        .guid = "3F7A9C12-6B4E-4D81-A05C-8E29D16B7F40"_guid,
        .title = "Certificates",
        .forms = {Form{1, "Certificates", {Ref{.prompt = "Servers", .form = 2}}},
                  Form{2,
                       "Servers",
                       {Ref{.prompt = "Remove", .id = kToList, .form = 3, .flags = kInteractive}}},
                  Form{3, "Remove", {Action{.prompt = std::move(listed), .id = 0x1002}}}}};
  };
  TestDriver driver(certificates("None"));
  bool rewritten = false;
  driver.on_call = [&](const DriverCall& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING && call.question_id == kToList && !rewritten) {
      rewritten = true;
      driver.UpdateForms(certificates("Server 1"));
    }
    return EFI_SUCCESS;
  };
  EnterSetup();
  const frontend::PagePtr top = PageOfForm(driver, 1);
  ASSERT_TRUE(top);
  frontend::SelectPageById(top->page_id);
  Settle();
  const std::vector<std::u16string> down{u"Servers", u"Remove"};
  for (const std::u16string& title : down) {
    Press(kEnterKey);
    Settle();
    ASSERT_EQ(CurrentTitle(), title);
  }
  ASSERT_TRUE(rewritten);
  for (const std::u16string& title : {u"Servers", u"Certificates"}) {
    Press(kEscapeKey);
    Settle();
    EXPECT_EQ(CurrentTitle(), title);
  }
  EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));
}

// A page opened from the favourites leads back to them, also after a visit to another tab; the
// same page opened from its own tab leads back to that tab's page.
TEST_F(AdvancedMode, ASubPageOpenedFromTheFavouritesLeadsBackToThem) {
  EnterSetup();
  const frontend::PagePtr advanced = frontend::FindBoardPage(board_form::kAdvanced);
  ASSERT_TRUE(advanced);
  constexpr uint16_t kNotSpecial = 0xFFFE;
  frontend::ControlPtr link;
  for (const frontend::ControlPtr& control : advanced->controls) {
    if (control->type == ControlType::kRef &&
        engine::GetConditionCompareValue(*control) == kNotSpecial) {
      link = control;
      break;
    }
  }
  ASSERT_TRUE(link);
  frontend::BuildFavouritesTabRows({link});
  frontend::SelectMenuTab(board_form::kFavorites);
  Settle();
  ASSERT_EQ(CurrentTitle(), u"Favorites");
  Press(kEnterKey);  // The pinned link has the focus.
  const std::u16string below = CurrentTitle();
  ASSERT_NE(below, u"Favorites");
  frontend::SelectMenuTab(board_form::kMain);
  Settle();
  frontend::SelectMenuTab(board_form::kFavorites);
  Settle();
  EXPECT_EQ(CurrentTitle(), below);
  Press(kEscapeKey);
  EXPECT_EQ(CurrentTitle(), u"Favorites");

  frontend::GoToQuestion(*link);
  Settle();
  Press(kEnterKey);
  EXPECT_EQ(CurrentTitle(), below);
  Press(kEscapeKey);
  EXPECT_EQ(CurrentTitle(), u"Advanced");
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// The key legend and the top bar's tools are laid out again in the language chosen.
TEST_F(AdvancedMode, TheLegendAndTheToolsFollowTheLanguage) {
  EnterSetup();
  MenuNode& window = *AdvancedModeTree();
  const auto first_key = [&] {
    MenuNode& legend = window[frontend::advanced::kKeyLegend];
    if (legend.children().empty()) return std::string();
    const toolkit::Value value = legend.children().front()->item().GetDescriptorValue();
    const auto* text = std::get_if<std::u16string>(&value);
    return text ? Narrow(*text) : std::string();
  };
  const auto tool_width = [&] {
    const toolkit::CView* view = window[frontend::advanced::kTuningTool].view();
    return view ? view->GetWidth() : 0;
  };
  EXPECT_THAT(first_key(), testing::EndsWith(": Select Screen"));
  const int32_t english_width = tool_width();

  const std::vector<post::LanguageInfo>& languages = post::Languages();
  const auto german = std::ranges::find(languages, "de-DE", &post::LanguageInfo::code);
  ASSERT_NE(german, languages.end());
  const auto index = static_cast<uint16_t>(german - languages.begin());
  ASSERT_OK(engine::SetVariableValue(VariableIndex::kLanguage, 0, AsBytes(index)));
  engine::SetCurrentLanguageCode("de-DE");
  frontend::RefreshMainTrees();
  firmware.processor().RunFor(std::chrono::seconds(2));  // The window's tick notices.
  EXPECT_THAT(first_key(), testing::EndsWith(": Seite"));
  EXPECT_NE(tool_width(), english_width);  // "QV Tuning-Assistent(F11)" is the longer.
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// A framed box on the text console, as firmware drivers draw their own.
void DrawTextConsoleBox(std::u16string_view text) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut;
  const std::u16string edge(text.size() + 2, u'\u2500');
  const std::u16string rows[] = {u"\u250C" + edge + u"\u2510",
                                 u"\u2502 " + std::u16string(text) + u" \u2502",
                                 u"\u2514" + edge + u"\u2518"};
  IgnoreError(out->EnableCursor(out, false));
  IgnoreError(out->SetAttribute(out, EFI_LIGHTGRAY));
  for (size_t row = 0; row < std::size(rows); ++row) {
    IgnoreError(out->SetCursorPosition(out, 10, 10 + row));
    IgnoreError(out->OutputString(out, rows[row].c_str()));
  }
}

// How a driver waits for a key on the text console.
enum class KeyWait { kOnTheEvent, kReadingFirst, kPolling };

EFI_INPUT_KEY ReadKeyOnTheTextConsole(KeyWait wait) {
  constexpr uint32_t kPollPause = 10'000;  // Microseconds.
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* in = uefi::SystemTable().ConIn;
  EFI_INPUT_KEY key{};
  size_t index = 0;
  if (wait == KeyWait::kOnTheEvent)
    IgnoreError(uefi::Boot().WaitForEvent(1, &in->WaitForKey, &index));
  while (in->ReadKeyStroke(in, &key) == EFI_NOT_READY) {
    if (wait == KeyWait::kPolling) {
      IgnoreError(uefi::Boot().Stall(kPollPause));
    } else {
      IgnoreError(uefi::Boot().WaitForEvent(1, &in->WaitForKey, &index));
    }
  }
  return key;
}

// A question on the whole text console, as firmware drivers ask one: Left and Right move between
// the answers, and the screen's colour says which is chosen, Enter takes it.
constexpr uint8_t kYesPaper = post::TextAttribute(EFI_WHITE, EFI_BLUE);
constexpr uint8_t kNoPaper = post::TextAttribute(EFI_WHITE, EFI_RED);

bool AskOnTheTextConsole(KeyWait wait) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut;
  bool yes = true;
  for (;;) {
    IgnoreError(out->SetAttribute(out, yes ? kYesPaper : kNoPaper));
    IgnoreError(out->ClearScreen(out));
    IgnoreError(out->SetCursorPosition(out, 10, 10));
    IgnoreError(out->OutputString(out, u"Are you sure?"));
    IgnoreError(out->SetCursorPosition(out, 10, 12));
    IgnoreError(out->OutputString(out, yes ? u"[ Yes ]  No" : u"  Yes  [ No ]"));
    const EFI_INPUT_KEY key = ReadKeyOnTheTextConsole(wait);
    if (key.ScanCode == SCAN_LEFT || key.ScanCode == SCAN_RIGHT) yes = !yes;
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) return yes;
  }
}

bool SystemTableIsSealed() {
  EFI_SYSTEM_TABLE copy = uefi::SystemTable();
  const uint32_t sealed = std::exchange(copy.Hdr.CRC32, 0);
  uint32_t crc = 0;
  return uefi::Boot().CalculateCrc32(&copy, copy.Hdr.HeaderSize, &crc) == EFI_SUCCESS &&
         crc == sealed;
}

// Drivers whose forms the pages show, and which answer on the text console.
class DriverConsole : public AdvancedMode {
 protected:
  // Enters setup on the driver's form, with the focus on its first question.
  void OpenForm(const TestDriver& driver, EFI_QUESTION_ID first) {
    EnterSetup();
    const frontend::PagePtr page = PageOfForm(driver, 1);
    ASSERT_TRUE(page);
    frontend::SelectPageById(page->page_id);
    Settle();
    ASSERT_TRUE(FocusedControl() && FocusedControl()->question_id == first);
  }

  // A form set of one form, whose one row is an action.
  static tools::forms::FormSet OneAction(EFI_GUID guid, tools::forms::Text title,
                                         tools::forms::Text prompt, EFI_QUESTION_ID id) {
    using namespace tools::forms;
    return {.guid = guid,
            .title = title,
            .forms = {Form{1, title, {Action{.prompt = prompt, .id = id}}}}};
  }

  // Where a driver's window shows.
  uint32_t Middle() {
    return firmware.display().Pixel(firmware.display().width() / 2,
                                    firmware.display().height() / 2);
  }
  static uint32_t Paper(uint8_t attribute) {
    return theme::kConsoleBackgrounds[attribute >> 4] & 0xFFFFFF;
  }
};

// A driver that the pages call and that asks on the text console, which lies under setup's
// window, however it waits for keys: its console shows live in a window over the pages, it reads
// the keys that are pressed, and when its call ends the pages are as they were and the consoles
// its own again.
TEST_F(DriverConsole, ADriversOwnTextScreenShowsLiveAndGetsTheKeys) {
  using namespace tools::forms;
  enum Question : EFI_QUESTION_ID { kWaitsOnTheEvent = 0x1001, kReadsFirst, kPolls, kAttaches };
  const FormSet questions{
      .guid = "0B5E7D21-8C4A-4F69-9E13-52A7C08D6F3B"_guid,
      .title = "Keys",
      .forms = {Form{1,
                     "Keys",
                     {Action{.prompt = "Reset the Keys", .id = kWaitsOnTheEvent},
                      Action{.prompt = "Reset the Other Keys", .id = kReadsFirst},
                      Action{.prompt = "Reset All Keys", .id = kPolls},
                      Action{.prompt = "Attach a Console", .id = kAttaches}}}}};
  TestDriver driver(questions);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* const console = uefi::SystemTable().ConOut;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL attached = *console;  // A console that comes up during a call.
  std::optional<bool> answer;
  driver.on_call = [&](const DriverCall& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    switch (call.question_id) {
      case kReadsFirst: answer = AskOnTheTextConsole(KeyWait::kReadingFirst); break;
      case kPolls: answer = AskOnTheTextConsole(KeyWait::kPolling); break;
      case kAttaches:
        answer = AskOnTheTextConsole(KeyWait::kOnTheEvent);
        uefi::SystemTable().ConOut = &attached;
        break;
      default: answer = AskOnTheTextConsole(KeyWait::kOnTheEvent);
    }
    return EFI_SUCCESS;
  };
  ASSERT_NO_FATAL_FAILURE(OpenForm(driver, kWaitsOnTheEvent));

  // Left of the hardware monitor, whose values change by themselves.
  constexpr size_t kPagesRight = 800;
  const auto PagesPixels = [&] {
    std::vector<uint32_t> pixels;
    for (size_t y = 0; y < firmware.display().height(); ++y)
      for (size_t x = 0; x < kPagesRight; ++x) pixels.push_back(firmware.display().Pixel(x, y));
    return pixels;
  };
  struct Case {
    std::string name;
    std::vector<KeyRecord> keys_after_no;  // Once No is chosen.
    bool answer;
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_after;
  };
  const Case cases[] = {
      {"waits on the event", {kEnterKey}, false, console},
      {"reads first", {ScanKey(SCAN_LEFT), kEnterKey}, true, console},
      {"polls", {kEnterKey}, false, console},
      {"attaches a console", {kEnterKey}, false, &attached},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    answer.reset();
    if (i > 0) Press(ScanKey(SCAN_DOWN));
    Settle();
    const std::vector<uint32_t> pages = PagesPixels();
    firmware.keyboard().Press(kEnterKey);
    ASSERT_TRUE(firmware.processor().RunUntil([&] { return Middle() == Paper(kYesPaper); }));
    SaveScreenshot(firmware.display(), "driver_text_screen_" + std::to_string(i));
    firmware.keyboard().Press(ScanKey(SCAN_RIGHT));
    ASSERT_TRUE(firmware.processor().RunUntil([&] { return Middle() == Paper(kNoPaper); }));
    for (const KeyRecord& key : c.keys_after_no) firmware.keyboard().Press(key);
    ASSERT_TRUE(firmware.processor().RunUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, c.answer);
    Settle();
    EXPECT_FALSE(frontend::IsModalRunning());
    EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));
    EXPECT_TRUE(PagesPixels() == pages) << "the pages are not as they were";
    EXPECT_EQ(firmware.console().sent.find(u"Are you sure?"), std::u16string::npos);
    EXPECT_EQ(uefi::SystemTable().ConOut, c.console_after);
    EXPECT_TRUE(SystemTableIsSealed());
    uefi::SystemTable().ConOut = console;
  }
}

// A driver that takes a while over its work shows its screen while it works, before it waits for
// any key, and again in the mode it then chooses; one that reads its keys through the console's
// handle, with their states, is lent those too, and gets them from the keyboard.
TEST_F(DriverConsole, ADriverAtWorkShowsItsScreenLiveAndReadsKeysThroughTheConsolesHandle) {
  using namespace tools::forms;
  constexpr EFI_QUESTION_ID kErases = 0x1001;
  constexpr size_t kNarrowMode = 0;  // 80x25, where setup keeps 100x31.
  constexpr uint8_t kWorkPaper = post::TextAttribute(EFI_WHITE, EFI_GREEN);
  constexpr uint8_t kDonePaper = post::TextAttribute(EFI_WHITE, EFI_BLUE);
  constexpr uint32_t kStep = 10'000;  // Microseconds between the steps of its work.
  constexpr int kMostSteps = 500;
  TestDriver driver(OneAction("4E7B2C19-5D3A-4F86-8B0E-91C6A2D7F354"_guid, "Erasing",
                              "Erase the Drive", kErases));
  // Of the window, down the middle of the screen.
  const auto height_in = [&](uint8_t attribute) {
    size_t height = 0;
    for (size_t y = 0; y < firmware.display().height(); ++y)
      height += firmware.display().Pixel(firmware.display().width() / 2, y) == Paper(attribute);
    return height;
  };
  bool at_work = true;
  bool seen = false;  // The test saw the screen.
  std::optional<EFI_KEY_DATA> key;
  driver.on_call = [&](const DriverCall& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    EFI_SYSTEM_TABLE& system = uefi::SystemTable();
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = system.ConOut;
    IgnoreError(out->SetAttribute(out, kWorkPaper));
    IgnoreError(out->ClearScreen(out));
    IgnoreError(out->OutputString(out, u"Erasing..."));
    for (int step = 0; step < kMostSteps && !seen; ++step) IgnoreError(uefi::Boot().Stall(kStep));
    at_work = false;
    IgnoreError(out->SetMode(out, kNarrowMode));
    IgnoreError(out->SetAttribute(out, kDonePaper));
    IgnoreError(out->ClearScreen(out));
    IgnoreError(out->OutputString(out, u"Done. Press a key."));
    auto* in = uefi::ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(system.ConsoleInHandle);
    if (!in) return EFI_SUCCESS;
    size_t index = 0;
    EFI_KEY_DATA data{};
    do {
      IgnoreError(uefi::Boot().WaitForEvent(1, &in->WaitForKeyEx, &index));
    } while (in->ReadKeyStrokeEx(in, &data) == EFI_NOT_READY);
    key = data;
    return EFI_SUCCESS;
  };
  ASSERT_NO_FATAL_FAILURE(OpenForm(driver, kErases));
  EFI_SYSTEM_TABLE& system = uefi::SystemTable();
  const EFI_HANDLE console_in = system.ConsoleInHandle;
  firmware.keyboard().Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return Middle() == Paper(kWorkPaper); }));
  EXPECT_TRUE(at_work) << "the screen showed only once the driver waited";
  const size_t first_height = height_in(kWorkPaper);
  seen = true;
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return Middle() == Paper(kDonePaper); }));
  SaveScreenshot(firmware.display(), "driver_text_screen_in_another_mode");
  EXPECT_EQ(height_in(kWorkPaper), 0U) << "the window for the first mode is still there";
  EXPECT_NE(height_in(kDonePaper), first_height);
  firmware.keyboard().Press(CharacterKey(u'y'));
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return key.has_value(); }));
  EXPECT_EQ(key->Key.UnicodeChar, u'y');
  Settle();
  EXPECT_FALSE(frontend::IsModalRunning()) << "a driver that waited for a key needs no box";
  EXPECT_NE(Middle(), Paper(kDonePaper));
  EXPECT_EQ(system.ConsoleInHandle, console_in);
  EXPECT_EQ(firmware.console().sent.find(u"Erasing"), std::u16string::npos);
  EXPECT_TRUE(SystemTableIsSealed());
}

// What a driver writes while setup reads or applies its settings, outside any callback, shows in
// setup's box, and never on the text console under the window.
TEST_F(DriverConsole, ADriverThatWritesWhileSetupReadsOrAppliesItsSettingsDrawsOnTheLentConsole) {
  using namespace tools::forms;
  struct Levels {
    uint8_t level;
  };
  enum Question : EFI_QUESTION_ID { kLevel = 0x1001, kApplies };
  const Store<Levels> levels{
      {.name = u"Levels", .guid = "7A3E90C4-2B61-4D5F-8E17-C95B0D24A6E8"_guid}};
  const FormSet form_set{
      .guid = "5D28B1F7-93C0-4A6E-B4D2-0E71F8C53A96"_guid,
      .title = "Levels",
      .forms = {Form{1,
                     "Levels",
                     {Numeric{.prompt = "Level", .id = kLevel, .storage = levels[&Levels::level]},
                      Action{.prompt = "Apply", .id = kApplies}}}}};
  TestDriver driver(form_set);
  driver.buffers[u"Levels"] = {1};
  driver.on_call = [](const DriverCall& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED && call.question_id == kApplies)
      *call.request = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
    return EFI_SUCCESS;
  };
  ASSERT_NO_FATAL_FAILURE(OpenForm(driver, kLevel));
  Press(CharacterKey(u'+'));
  Press(ScanKey(SCAN_DOWN));
  driver.on_configuration = [] { DrawTextConsoleBox(u"The level is kept."); };
  firmware.keyboard().Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil([] { return frontend::IsModalRunning(); }));
  Settle();
  EXPECT_THAT(ShownTexts(), testing::Contains("The level is kept."));
  EXPECT_EQ(firmware.console().sent.find(u"The level is kept."), std::u16string::npos);
  EXPECT_TRUE(SystemTableIsSealed());
  driver.on_configuration = nullptr;
  Press(kEnterKey);
  EXPECT_FALSE(frontend::IsModalRunning());
}

// A driver that writes on the text console and returns without waiting for a key has its text
// shown in setup's own box once its call is over.
TEST_F(DriverConsole, TheTextOfADriverThatDoesNotWaitShowsInSetupsMessageBox) {
  using namespace tools::forms;
  constexpr EFI_QUESTION_ID kChecks = 0x1001;
  TestDriver driver(OneAction("2F0C6B84-71D3-4E5A-9B20-6A8D4C13E7F5"_guid, "Attempts",
                              "Check the Attempts", kChecks));
  bool returned = false;
  driver.on_call = [&](const DriverCall& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    DrawTextConsoleBox(u"Both attempts are in order.");
    returned = true;
    return EFI_SUCCESS;
  };
  ASSERT_NO_FATAL_FAILURE(OpenForm(driver, kChecks));
  firmware.keyboard().Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil([] { return frontend::IsModalRunning(); }));
  Settle();
  EXPECT_TRUE(returned);
  EXPECT_THAT(ShownTexts(), testing::Contains("Both attempts are in order."));
  EXPECT_EQ(firmware.console().sent.find(u"Both attempts are in order."), std::u16string::npos);
  Press(kEnterKey);
  EXPECT_FALSE(frontend::IsModalRunning());
  EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));
}

// Where the window is gone by the end of the call, the text console is the screen again, and
// what the driver wrote there is shown on it.
TEST_F(DriverConsole, ADriversTextIsWrittenToTheConsoleWhereTheWindowClosedDuringItsCall) {
  using namespace tools::forms;
  constexpr EFI_QUESTION_ID kCloses = 0x1001;
  TestDriver driver(
      OneAction("6C1D5A0E-3B7F-4E28-A9D4-0F8E2C6B1A73"_guid, "Attempts", "Close", kCloses));
  bool returned = false;
  driver.on_call = [&](const DriverCall& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    DrawTextConsoleBox(u"The window went away.");
    toolkit::CDesktop::GetInstance().Close();
    returned = true;
    return EFI_SUCCESS;
  };
  ASSERT_NO_FATAL_FAILURE(OpenForm(driver, kCloses));
  firmware.keyboard().Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return returned; }));
  EXPECT_FALSE(frontend::IsModalRunning());
  EXPECT_NE(firmware.console().sent.find(u"The window went away."), std::u16string::npos);
  EXPECT_TRUE(SystemTableIsSealed());
}

}  // namespace
}  // namespace vorn::test
