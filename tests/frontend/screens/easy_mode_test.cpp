// Easy mode, its pop-ups and the search, on the board as a user meets them.
#include "frontend/screens/easy_mode.h"

#include <gmock/gmock.h>

#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/control_rows.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/boot_menus.h"
#include "frontend/screens/easy_mode_layout.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/favourites.h"
#include "frontend/screens/language_popup.h"
#include "frontend/screens/search.h"
#include "frontend/screens/setup_exit.h"
#include "platform/base/byte_writer.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/order_variables.h"
#include "platform/uefi/variable.h"
#include "post/boot/load_option.h"
#include "resources/strings/easy_mode.h"
#include "resources/strings/setup.h"
#include "resources/strings/tuning_wizard.h"
#include "resources/theme/palette.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/containers/scrolling_container.h"
#include "toolkit/containers/tree_node.h"
#include "toolkit/controls/busy_spinner.h"
#include "toolkit/controls/curve_chart.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/text/tooltip.h"
#include "utilities/board_info.h"
#include "utilities/setup_access.h"

namespace vorn::test {
namespace {

using frontend::EasyModeTree;
using frontend::MenuNode;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Optional;

struct MergeCase {
  const char* name;
  std::vector<uint16_t> order;
  std::vector<uint16_t> shown;
  std::vector<uint16_t> moved;
  std::optional<std::vector<uint16_t>> merged;
};

TEST(EasyModeBootOrder, OnlyTheShownEntriesMoveAndOnlyAmongTheirOwnPlaces) {
  const MergeCase cases[] = {
      {"hidden entries keep their places",
       {1, 7, 2, 3, 9},
       {1, 2, 3},
       {3, 1, 2},
       std::vector<uint16_t>{3, 7, 1, 2, 9}},
      {"a disabled marker stays",
       {0xFFFF, 4, 5},
       {4, 5},
       {5, 4},
       std::vector<uint16_t>{0xFFFF, 5, 4}},
      {"nothing moved", {1, 2}, {1, 2}, {1, 2}, std::vector<uint16_t>{1, 2}},
      {"an entry that was not shown", {1, 2, 3}, {1, 2}, {3, 1}, std::nullopt},
      {"an entry lost", {1, 2, 3}, {1, 2}, {2}, std::nullopt},
      {"a shown entry no longer in the order", {1, 3}, {1, 2}, {2, 1}, std::nullopt},
  };
  for (const MergeCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(frontend::MergeShownOrder(test.order, test.shown, test.moved), test.merged);
  }
}

TEST(EasyModeTuning, TheArrowsCycleOverTheProfilesAndPassCustomizedBy) {
  constexpr uint8_t kCount = 4;
  // Power Saving, Normal, Optimal; Customized (3) is left by either arrow.
  EXPECT_EQ(frontend::NextTuningChoice(0, kCount, false), 1);
  EXPECT_EQ(frontend::NextTuningChoice(2, kCount, false), 0);
  EXPECT_EQ(frontend::NextTuningChoice(3, kCount, false), 0);
  EXPECT_EQ(frontend::PreviousTuningChoice(1, kCount, false), 0);
  EXPECT_EQ(frontend::PreviousTuningChoice(0, kCount, false), 2);
  EXPECT_EQ(frontend::PreviousTuningChoice(3, kCount, false), 2);
  // A processor that cannot save power never reaches Power Saving.
  EXPECT_EQ(frontend::NextTuningChoice(2, kCount, true), 1);
  EXPECT_EQ(frontend::PreviousTuningChoice(1, kCount, true), 2);
  for (uint8_t choice = 0; choice < kCount; ++choice) {
    EXPECT_NE(frontend::NextTuningChoice(choice, kCount, true), 0);
    EXPECT_NE(frontend::PreviousTuningChoice(choice, kCount, true), 0);
  }
}

TEST(SetupSearch, AQueryNeedsTwoCharactersOrOneDigit) {
  EXPECT_FALSE(frontend::IsQueryLongEnough(u""));
  EXPECT_FALSE(frontend::IsQueryLongEnough(u"a"));
  EXPECT_TRUE(frontend::IsQueryLongEnough(u"5"));
  EXPECT_TRUE(frontend::IsQueryLongEnough(u"us"));
}

class EasyMode : public SetupOnBoard {
 protected:
  static MenuNode& Node(frontend::ItemId id) { return (*EasyModeTree())[id]; }

  static uint8_t CachedTuningChoice() {
    return engine::Variables().cache[VariableIndex::kSetup][setup_offset::kTuningChoice];
  }
  // Easy mode, and its next tuning profile shown; gives the choice that was stored before.
  uint8_t ChooseTheNextTuning() {
    EnterSetup();
    Press(ScanKey(SCAN_F7));
    const uint8_t before = CachedTuningChoice();
    Node(frontend::easy::kTuningNext).item().on_commit({toolkit::EventCode::kCommitted});
    return before;
  }

  static std::vector<uint16_t> CachedBootOrder() {
    const ByteSpan bytes = engine::Variables().cache.Live(VariableIndex::kBootOrder);
    std::vector<uint16_t> order(bytes.size() / 2);
    if (!order.empty()) std::memcpy(order.data(), bytes.data(), order.size() * 2);
    return order;
  }

  static std::u16string TextOf(MenuNode& node) {
    const toolkit::Value value = node.descriptor().GetDescriptorValue();
    const auto* text = std::get_if<std::u16string>(&value);
    return text ? *text : u"";
  }

  // Two options that the list shows and one hidden one between them.
  void PutBootOptions() {
    constexpr uint32_t kActive = 0x01;
    constexpr uint32_t kHidden = 0x08;
    for (const uint16_t number : kOptions) {
      const uefi::DevicePath path =
          SataDevicePath(0).WithFile(WideSPrint(u"\\loader%d.efi", number));
      ByteWriter value;
      value.Write(number == kHiddenOption ? kActive | kHidden : kActive)
          .Write(static_cast<uint16_t>(path.bytes().size()));
      value.WriteUcs2String(WideSPrint(u"Loader %d", number)).Write(path.bytes());
      firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
    }
    firmware.variables().Put(kBootOrderVariable, AsBytes(kOptions));
  }

  // As a drag that leaves the shown entries the other way round.
  static void ReverseBootList() {
    MenuNode& list = Node(frontend::easy::kBootList);
    const toolkit::Value value = list.descriptor().GetDescriptorValue();
    const auto* shown = std::get_if<toolkit::ItemOrder>(&value);
    ASSERT_TRUE(shown);
    list.item().on_commit(
        {toolkit::EventCode::kCommitted, toolkit::ItemOrder(shown->rbegin(), shown->rend())});
  }

  static constexpr uint16_t kHiddenOption = 2;
  static constexpr std::array<uint16_t, 3> kOptions = {1, kHiddenOption, 3};

  enum class F10 { kAfterTheDrop, kWithTheRelease, kBeforeTheRelease };

  void DragTheLastEntryFirstAndSave(F10 when) {
    PutBootOptions();
    EnterSetup();
    Press(ScanKey(SCAN_F7));
    const MenuNode& list = Node(frontend::easy::kBootList);
    ASSERT_EQ(list.children().size(), 2u);
    const graphics::IntRect first = list.children().front()->view()->GetBounds();
    const graphics::IntRect second = list.children().back()->view()->GetBounds();
    const int32_t y = second.top + second.height() / 2;
    firmware.pointer().MoveTo(second.left + second.width() / 2, y);
    Settle();
    firmware.pointer().Press();
    firmware.pointer().MoveTo(first.left + first.width() / 4, y);
    switch (when) {
      case F10::kAfterTheDrop:
        firmware.pointer().Lift();
        Settle();
        ASSERT_TRUE(frontend::HasPendingBootOrder());
        Press(ScanKey(SCAN_F10));
        break;
      case F10::kWithTheRelease:
        firmware.pointer().Lift();
        firmware.keyboard().PressAtOnce(ScanKey(SCAN_F10));
        Settle();
        break;
      case F10::kBeforeTheRelease:
        Settle();
        Press(ScanKey(SCAN_F10));
        firmware.pointer().Lift();
        Settle();
        break;
    }
    Press(kEnterKey);
    const auto stored = [&] {
      const Bytes bytes = firmware.variables().Get(kBootOrderVariable);
      std::vector<uint16_t> order(bytes.size() / 2);
      if (!order.empty()) std::memcpy(order.data(), bytes.data(), order.size() * 2);
      return order;
    };
    // The start after the reset puts hidden options last, as every start does.
    const std::vector<uint16_t> saved = {3, 1, kHiddenOption};
    EXPECT_TRUE(firmware.processor().RunUntil([&] { return stored() == saved; }))
        << testing::PrintToString(stored());
  }

  // Stores the values that setup shows now, with the request to open in easy mode.
  void StoreStartInEasyMode() {
    Bytes setup = ToBytes(engine::Variables().cache[VariableIndex::kSetup]);
    ASSERT_EQ(setup.size(), kSetupVariableSize);
    setup[setup_offset::kStartInEasyMode] = 1;
    firmware.variables().Put(kSetupVariable, setup);
  }
};

TEST_F(EasyMode, F7SwitchesModesAndTheReadingsMove) {
  PutBootOptions();
  EnterSetup();
  Press(ScanKey(SCAN_F7));
  ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
  firmware.processor().RunFor(std::chrono::milliseconds(2500));
  EXPECT_NE(TextOf(Node(frontend::easy::kTemperatureValue)), u"N/A");
  EXPECT_NE(TextOf(Node(frontend::easy::kBoardLine)), u"N/A");
  // Some fan turns, and no pump does.
  bool some_turn = false;
  Node(frontend::easy::kFanList).ForEachChild([&](MenuNode& node) {
    if (node.id() != frontend::easy::kFanIcon) return;
    some_turn |= node.WidgetAs<toolkit::CBusySpinner>()->IsRunning();
  });
  EXPECT_TRUE(some_turn);
  EXPECT_THAT(Node(frontend::easy::kBootList).children(), Not(IsEmpty()));
  SaveScreenshot(firmware.display(), "easy_mode");

  // Esc on the page asks nothing and leaves nothing.
  Press(kEscapeKey);
  EXPECT_TRUE(frontend::IsShown(EasyModeTree()));
  EXPECT_EQ(ShownTree(), EasyModeTree());

  Press(ScanKey(SCAN_F7));
  EXPECT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
  Press(ScanKey(SCAN_F7));
  EXPECT_TRUE(frontend::IsShown(EasyModeTree()));
}

// The advanced mode keeps its focus while easy mode is shown, whichever way easy mode was entered
// and left.
TEST_F(EasyMode, TheAdvancedModeGetsItsFocusBackFromEasyMode) {
  PutBootOptions();
  EnterSetup();
  Press(ScanKey(SCAN_DOWN), 2);
  const frontend::ControlPtr focused = FocusedControl();
  ASSERT_NE(focused, nullptr);
  Press(ScanKey(SCAN_F7));
  ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
  Press(ScanKey(SCAN_F7));
  ASSERT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
  EXPECT_EQ(FocusedControl(), focused);

  frontend::QvModeButton();
  Settle();
  ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
  Click(frontend::easy::kAdvancedButton);
  ASSERT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
  EXPECT_EQ(FocusedControl(), focused);
}

// More entries than one row holds: "Switch all" gives the boot list the room of the columns, which
// are put away meanwhile, and a second press gives the room back.
TEST_F(EasyMode, SwitchAllShowsEveryBootEntryAndGivesTheRoomBack) {
  using namespace frontend::easy;
  constexpr uint16_t kEntries = 12;
  std::vector<uint16_t> order;
  for (uint16_t number = 1; number <= kEntries; ++number) {
    const uefi::DevicePath path = SataDevicePath(0).WithFile(WideSPrint(u"\\l%d.efi", number));
    ByteWriter value;
    value.Write(uint32_t{1}).Write(static_cast<uint16_t>(path.bytes().size()));
    value.WriteUcs2String(WideSPrint(u"Loader %d", number)).Write(path.bytes());
    firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
    order.push_back(number);
  }
  firmware.variables().Put(kBootOrderVariable, AsBytes(std::span(order)));
  EnterSetup();
  Press(ScanKey(SCAN_F7));
  ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
  // Wholly within the panel.
  const auto inside_panel = [] {
    const toolkit::CView& panel = *Node(kBootCard).view();
    const auto within = [](int32_t start, int32_t length, int32_t outer, int32_t outer_length) {
      return start >= outer && start + length <= outer + outer_length;
    };
    size_t inside = 0;
    for (const auto& entry : Node(kBootList).children()) {
      const toolkit::CView& view = *entry->view();
      if (within(view.GetAbsX(), view.GetWidth(), panel.GetAbsX(), panel.GetWidth()) &&
          within(view.GetAbsY(), view.GetHeight(), panel.GetAbsY(), panel.GetHeight()))
        ++inside;
    }
    return inside;
  };
  ASSERT_EQ(Node(kBootList).children().size(), kEntries);
  const graphics::IntRect normal = Node(kBootCard).view()->GetBounds();
  EXPECT_LT(inside_panel(), kEntries);

  Click(kBootSwitchButton);
  EXPECT_LT(Node(kBootCard).view()->GetBounds().top, normal.top);
  EXPECT_EQ(inside_panel(), kEntries);
  EXPECT_FALSE(Node(kInfoCard).view()->IsVisible());
  SaveScreenshot(firmware.display(), "easy_mode_boot_panel");

  Click(kBootSwitchButton);
  EXPECT_EQ(Node(kBootCard).view()->GetBounds(), normal);
  EXPECT_TRUE(Node(kInfoCard).view()->IsVisible());
}

TEST_F(EasyMode, ItsButtonsLeadToTheTuningWizardTheFanPageAndTheBootMenuAndPointToTheFaq) {
  using namespace frontend::easy;
  PutBootOptions();
  EnterSetup();
  Press(ScanKey(SCAN_F7));
  ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
  const auto tooltip = [] {
    const auto* shown = toolkit::ControllerAs<toolkit::CTooltip>(
        toolkit::CRenderManager::GetInstance().GetTooltipView());
    return shown && shown->view().IsVisible() ? shown->GetText() : u"";
  };
  const graphics::IntRect wizard = Node(kTuningWizardButton).view()->GetBounds();
  firmware.pointer().MoveTo(wizard.left + wizard.width() / 2, wizard.top + wizard.height() / 2);
  Settle();
  EXPECT_EQ(tooltip(), engine::OwnText(strings::kTuningTooltip));
  const graphics::IntRect faq = Node(kFaqButton).view()->GetBounds();
  firmware.pointer().MoveTo(faq.left + faq.width() / 2, faq.top + faq.height() / 2);
  Settle();
  EXPECT_EQ(tooltip(), u"Search for more answers in the FAQ page.");
  SaveScreenshot(firmware.display(), "easy_mode_faq");
  firmware.pointer().MoveTo(faq.left + faq.width() / 2, faq.top - 4 * faq.height());
  Settle();
  EXPECT_EQ(tooltip(), u"");
  const graphics::IntRect fans = Node(kFanControlButton).view()->GetBounds();
  firmware.pointer().MoveTo(fans.left + fans.width() / 2, fans.top + fans.height() / 2);
  Settle();
  EXPECT_EQ(tooltip(), u"Adjust your CPU & chassis fan");

  // Each opens over easy mode, and Esc comes back to it.
  for (const frontend::ItemId button : {kTuningWizardButton, kFanControlButton, kBootMenuButton}) {
    SCOPED_TRACE(button);
    Click(button);
    EXPECT_FALSE(frontend::IsShown(EasyModeTree()));
    EXPECT_NE(ShownTree(), frontend::AdvancedModeTree());
    Press(kEscapeKey);
    EXPECT_TRUE(frontend::IsShown(EasyModeTree()));
  }
  // F8 opens the boot menu on easy mode, with the entries that can boot.
  Press(ScanKey(SCAN_F8));
  ASSERT_FALSE(frontend::IsShown(EasyModeTree()));
  std::vector<std::u16string> names;
  ASSERT_OK(frontend::BootOverrideMenuCallback(names, frontend::kFillList));
  EXPECT_THAT(names,
              ElementsAreArray({u"Loader 1  \u00B7  Hard disk", u"Loader 3  \u00B7  Hard disk"}));
}

// The chart draws the processor fan's profile as the fan page left it, whether F6 or the panel's
// button opened that page.
TEST_F(EasyMode, TheFanChartFollowsAProfileChosenOnTheFanPage) {
  using namespace frontend::easy;
  constexpr frontend::ItemId kTurboButton = frontend::fan_page::kTurboButton;
  constexpr frontend::ItemId kSilentButton = frontend::fan_page::kSilentButton;
  EnterSetup();
  Press(ScanKey(SCAN_F7));
  ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
  const auto charted = [this] {
    firmware.processor().RunFor(std::chrono::seconds(2));
    const auto* chart = Node(kFanChart).WidgetAs<toolkit::CCurveChart>();
    return chart ? chart->fan_curves().profile : FanProfile::kManual;
  };
  ASSERT_EQ(charted(), FanProfile::kStandard);
  for (const auto& [open, button, profile] :
       {std::tuple{true, kTurboButton, FanProfile::kTurbo},
        std::tuple{false, kSilentButton, FanProfile::kSilent}}) {
    if (open) {
      Press(ScanKey(SCAN_F6));
    } else {
      Click(kFanControlButton);
    }
    ASSERT_FALSE(frontend::IsShown(EasyModeTree()));
    const MenuNode& chosen = (*frontend::Menus().shown_tree.get())[button];
    const graphics::IntRect bounds = chosen.view()->GetBounds();
    firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
    Settle();
    Press(kEscapeKey);
    ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
    EXPECT_EQ(charted(), profile) << (open ? "F6" : "the panel's button");
  }
}

// Each tells what it does while the pointer is over it, and opens what it leads to over the
// advanced mode, which Esc comes back to.
class TopBarTool : public EasyMode,
                   public testing::WithParamInterface<std::pair<frontend::ItemId, EFI_STRING_ID>> {
};

TEST_P(TopBarTool, TellsWhatItDoesAndOpensOverTheAdvancedMode) {
  const auto [button, tooltip_text] = GetParam();
  EnterSetup();
  ASSERT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
  const frontend::MenuNode* node = ShownNode(button);
  ASSERT_TRUE(node && node->view());
  const graphics::IntRect bounds = node->view()->GetBounds();
  firmware.pointer().MoveTo(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
  Settle();
  const auto* tooltip = toolkit::ControllerAs<toolkit::CTooltip>(
      toolkit::CRenderManager::GetInstance().GetTooltipView());
  ASSERT_TRUE(tooltip && tooltip->view().IsVisible());
  EXPECT_EQ(tooltip->GetText(), engine::OwnText(tooltip_text));
  Click(button);
  EXPECT_FALSE(frontend::IsShown(frontend::AdvancedModeTree()));
  Press(kEscapeKey);
  EXPECT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
}

INSTANTIATE_TEST_SUITE_P(
    LanguageAndPinlist, TopBarTool,
    testing::Values(std::pair{frontend::advanced::kLanguageTool, strings::kLanguageToolTip},
                    std::pair{frontend::advanced::kPinlistTool, strings::kPinlistToolTip}));

TEST_F(EasyMode, SetupStartsInEasyModeWhenSetupSaysSo) {
  EnterSetup();
  StoreStartInEasyMode();
  const MenuNode* first_run = EasyModeTree();
  // Leaving without saving: a board that cannot boot enters setup again, which reads the request.
  LeaveSetupWithoutSaving();
  EXPECT_TRUE(firmware.processor().RunUntil(
      [&] { return EasyModeTree() != first_run && frontend::IsShown(EasyModeTree()); }));
}

TEST_F(EasyMode, ADraggedBootOrderIsTakenOverOnceOnLeaving) {
  PutBootOptions();
  EnterSetup();
  Press(ScanKey(SCAN_F7));
  const std::vector<uint16_t> before = CachedBootOrder();
  MenuNode& list = Node(frontend::easy::kBootList);
  const toolkit::Value value = list.descriptor().GetDescriptorValue();
  const auto* shown = std::get_if<toolkit::ItemOrder>(&value);
  ASSERT_TRUE(shown);
  // Every option but the hidden one, in the stored order.
  toolkit::ItemOrder expected;
  for (const uint16_t number : before) {
    if (number == 1 || number == 3) expected.push_back(number);
  }
  ASSERT_EQ(*shown, expected);
  const toolkit::ItemOrder moved(shown->rbegin(), shown->rend());
  toolkit::ControlEvent dragged{toolkit::EventCode::kCommitted, moved};
  list.item().on_commit(dragged);
  EXPECT_TRUE(frontend::HasPendingBootOrder());
  EXPECT_EQ(CachedBootOrder(), before);  // Only leaving takes it over.

  Press(ScanKey(SCAN_F7));
  std::vector<uint16_t> taken = CachedBootOrder();
  ASSERT_EQ(taken.size(), before.size());
  // The two shown options changed places; everything else, the hidden one too, stayed.
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == 1)
      EXPECT_EQ(taken[i], 3);
    else if (before[i] == 3)
      EXPECT_EQ(taken[i], 1);
    else
      EXPECT_EQ(taken[i], before[i]);
  }
  EXPECT_FALSE(frontend::HasPendingBootOrder());
  // A later change is not overwritten by the order dragged before.
  std::vector<uint16_t> later = before;
  IgnoreError(engine::Variables().cache.Write(VariableIndex::kBootOrder, 0, AsBytes(later)));
  frontend::TakeOverPendingBootOrder();
  EXPECT_EQ(CachedBootOrder(), later);
}

TEST_F(EasyMode, AnEntryDraggedWithThePointerIsSavedInItsNewPlaceByF10) {
  DragTheLastEntryFirstAndSave(F10::kAfterTheDrop);
}

// F10 hit together with the release: the key must not overtake a release that has come in, nor
// leave out the drop of one that the pointer reports only later.
TEST_F(EasyMode, F10HitTogetherWithTheReleaseOfADragSavesTheNewPlace) {
  DragTheLastEntryFirstAndSave(F10::kWithTheRelease);
}

TEST_F(EasyMode, F10ComingBeforeTheReleaseOfADragSavesTheNewPlace) {
  DragTheLastEntryFirstAndSave(F10::kBeforeTheRelease);
}

TEST_F(EasyMode, F5KeepsTheDraggedOrderOnNoAndDropsItWithTheDefaultsOnYes) {
  PutBootOptions();
  EnterSetup();
  Press(ScanKey(SCAN_F7));
  ReverseBootList();
  ASSERT_TRUE(frontend::HasPendingBootOrder());

  Press(ScanKey(SCAN_F5));
  Press(kEnterKey);  // No has the focus.
  EXPECT_TRUE(frontend::IsShown(EasyModeTree()));
  EXPECT_TRUE(frontend::HasPendingBootOrder());
  EXPECT_FALSE(engine::Variables().defaults_loaded_flag);

  Press(ScanKey(SCAN_F5));
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_TRUE(frontend::IsShown(EasyModeTree()));
  EXPECT_FALSE(frontend::HasPendingBootOrder());
  EXPECT_TRUE(engine::Variables().defaults_loaded_flag);
}

TEST_F(EasyMode, AMemoryProfileChosenReachesTheBoardAndShowsItsName) {
  EnterSetup();
  Press(ScanKey(SCAN_F7));
  MenuNode& profiles = Node(frontend::easy::kProfileDropDown);
  const toolkit::BoundData data = profiles.descriptor().BuildBoundData();
  const auto* options = std::get_if<toolkit::OneOfList>(&data);
  ASSERT_TRUE(options);
  EXPECT_THAT(options->options, ElementsAreArray({u"Profile#1", u"Profile#2", u"Disabled"}));

  constexpr uint64_t kSecondProfile = 1;
  toolkit::ControlEvent chosen{toolkit::EventCode::kCommitted, kSecondProfile};
  profiles.item().on_commit(chosen);
  constexpr size_t kMemoryProfileByte = 0;
  EXPECT_EQ(engine::Variables().cache[VariableIndex::kSetup][kMemoryProfileByte], 2);
  EXPECT_EQ(std::get<uint64_t>(profiles.descriptor().GetDescriptorValue()), kSecondProfile);
  EXPECT_EQ(TextOf(Node(frontend::easy::kProfileValue)), u"DDR4-3600 18-22-22-42");
  Settle();
  SaveScreenshot(firmware.display(), "easy_mode_memory_profile");

  // The defaults turn the profile off: the drop-down says so at once.
  Press(ScanKey(SCAN_F5));
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  ASSERT_TRUE(engine::Variables().defaults_loaded_flag);
  constexpr uint64_t kDisabled = 2;
  EXPECT_EQ(std::get<uint64_t>(profiles.descriptor().GetDescriptorValue()), kDisabled);
}

TEST_F(EasyMode, TheTuningChoiceReachesSetupWhenEasyModeIsLeft) {
  const uint8_t before = ChooseTheNextTuning();
  EXPECT_EQ(CachedTuningChoice(), before);  // Shown, not yet stored.
  Press(ScanKey(SCAN_F7));
  EXPECT_EQ(CachedTuningChoice(),
            frontend::NextTuningChoice(before, utilities::kOcmrProfileChoiceCount, false));
}

// F10's dialog stores the tuning on Ok only: Cancel leaves the settings, and setup, as they were.
TEST_F(EasyMode, F10StoresTheTuningChoiceOnOkAndCancelLeavesIt) {
  const uint8_t before = ChooseTheNextTuning();
  Press(ScanKey(SCAN_F10));
  Press(kEscapeKey);
  EXPECT_TRUE(frontend::IsShown(EasyModeTree()));
  EXPECT_EQ(CachedTuningChoice(), before);
  EXPECT_FALSE(engine::Variables().defaults_loaded_flag);

  Press(ScanKey(SCAN_F10));
  Press(kEnterKey);
  ASSERT_TRUE(
      firmware.processor().RunUntil([] { return !toolkit::CDesktop::GetInstance().IsOpen(); }));
  const Bytes stored = firmware.variables().Get(kSetupVariable);
  ASSERT_GT(stored.size(), setup_offset::kTuningChoice);
  EXPECT_EQ(stored[setup_offset::kTuningChoice],
            frontend::NextTuningChoice(before, utilities::kOcmrProfileChoiceCount, false));
}

TEST_F(EasyMode, TheLightingPopUpWritesTheModeIntoBothItsBytes) {
  EnterSetup();
  Press(ScanKey(SCAN_F7));
  const frontend::PopupChoices choices = frontend::LightingChoices();
  ASSERT_THAT(choices.names, ElementsAreArray({u"OFF", u"ON"}));
  for (const size_t mode : {1u, 0u}) {
    Press(ScanKey(SCAN_F4));
    ASSERT_FALSE(frontend::IsShown(EasyModeTree()));
    if (mode == 1) SaveScreenshot(firmware.display(), "easy_mode_lighting");
    Press(ScanKey(mode == 1 ? SCAN_DOWN : SCAN_UP));
    Press(kEnterKey);
    ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
    const auto lights = utilities::FindCachedVariable(kLightingVariable);
    ASSERT_TRUE(lights);
    EXPECT_EQ((*lights)[0], mode);
    EXPECT_EQ((*lights)[3], mode);
  }
}

TEST_F(EasyMode, TheLanguageChosenIsStoredAtOnceAndTheOtherSettingsWait) {
  EnterSetup();
  const frontend::PopupChoices choices = frontend::LanguageChoices();
  ASSERT_GE(choices.names.size(), 2u);
  const size_t other = choices.selected == 0 ? 1 : 0;
  const Bytes setup_before = firmware.variables().Get(kSetupVariable);
  // Through the services, which may keep it elsewhere.
  const auto stored_language = [] {
    const auto variable = uefi::GetVariableAlloc(kPlatformLangVariable);
    return variable ? ToBytes(variable->data) : Bytes{};
  };
  const Bytes language_before = stored_language();
  ASSERT_THAT(language_before, Not(IsEmpty()));
  Press(ScanKey(SCAN_F7));
  const std::u16string memory_before = TextOf(Node(frontend::easy::kMemoryLine));
  MenuNode& button = Node(frontend::easy::kLanguageButton);
  ASSERT_TRUE(button.view());
  const graphics::IntRect bounds = button.view()->GetBounds();
  firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
  Settle();
  ASSERT_FALSE(frontend::IsShown(EasyModeTree()));
  Press(ScanKey(other > choices.selected ? SCAN_DOWN : SCAN_UP));
  Press(kEnterKey);
  ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
  EXPECT_EQ(frontend::LanguageChoices().selected, other);
  EXPECT_NE(stored_language(), language_before);
  EXPECT_EQ(firmware.variables().Get(kSetupVariable), setup_before);
  // Every text changes at once, also a line that is a label with a reading behind it.
  const std::u16string memory_after = TextOf(Node(frontend::easy::kMemoryLine));
  EXPECT_TRUE(memory_after.starts_with(engine::OwnText(strings::kEasyMemoryLabel)))
      << Narrow(memory_after);
  EXPECT_NE(memory_after, memory_before);

  // Left without a save and started again, setup is in the chosen language.
  firmware.PowerCycle();
  EnterSetup();
  EXPECT_EQ(frontend::LanguageChoices().selected, other);
  Press(ScanKey(SCAN_F7));
  EXPECT_EQ(TextOf(Node(frontend::easy::kMemoryLine)), memory_after);
}

TEST_F(EasyMode, SearchFindsSettingsByTheirEnglishPromptWhateverTheCase) {
  EnterSetup();
  const std::vector<frontend::ControlPtr> lower = frontend::BuildSearchIndex(u"usb");
  EXPECT_THAT(lower, Not(IsEmpty()));
  EXPECT_EQ(lower, frontend::BuildSearchIndex(u"USB"));
  EXPECT_THAT(frontend::BuildSearchIndex(u"no setting is called this"), IsEmpty());
  for (const frontend::ControlPtr& control : lower) {
    EXPECT_NE(control->type, ControlType::kSubtitle);
  }
}

TEST_F(EasyMode, F9ShowsTheFoundSettingsAsRowsAndRefusesOneLetter) {
  EnterSetup();
  Press(ScanKey(SCAN_F9));
  MenuNode* dialog = frontend::Menus().shown_tree.get();
  ASSERT_TRUE(dialog && dialog != frontend::AdvancedModeTree());
  Press(CharacterKey(u'a'));
  Press(kEnterKey);
  MenuNode* message = frontend::Menus().shown_tree.get();
  EXPECT_NE(message, dialog);  // The message that one letter is too few.
  Press(kEnterKey);
  ASSERT_EQ(frontend::Menus().shown_tree.get(), dialog);

  Press(CharacterKey(CHAR_BACKSPACE));
  for (const char16_t c : std::u16string_view(u"usb")) Press(CharacterKey(c));
  Press(kEnterKey);
  size_t rows = 0;
  dialog->ForEachNode([&](MenuNode& node) { rows += node.id() == frontend::kControlRow; });
  EXPECT_EQ(rows, frontend::BuildSearchIndex(u"usb").size());
  SaveScreenshot(firmware.display(), "setup_search");
  Press(kEscapeKey);
  EXPECT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

using frontend::PinlistEntry;

TEST(PinlistVariable, OnlyAWholeNumberOfEntriesIsRead) {
  const std::array<uint8_t, 12> two = {1, 0, 2, 0, 0x19, 0x27, 3, 0, 4, 0, 0x1A, 0x27};
  EXPECT_THAT(frontend::ParsePinlist(two),
              Optional(ElementsAreArray({PinlistEntry{1, 2, 10009}, PinlistEntry{3, 4, 10010}})));
  EXPECT_THAT(frontend::ParsePinlist({}), Optional(IsEmpty()));
  EXPECT_EQ(frontend::ParsePinlist(std::span(two).first(7)), std::nullopt);
}

class Pinlist : public EasyMode {
 protected:
  static std::vector<EFI_STRING_ID> PinnedPrompts() {
    std::vector<EFI_STRING_ID> prompts;
    for (const frontend::ControlPtr& control : frontend::PinnedControls())
      prompts.push_back(control->prompt_id);
    return prompts;
  }

  // Leaves without saving; the board, which cannot boot, enters setup again.
  void ReenterSetup() {
    const MenuNode* window = frontend::AdvancedModeTree();
    LeaveSetupWithoutSaving();
    ASSERT_TRUE(firmware.processor().RunUntil([&] {
      return frontend::AdvancedModeTree() != window &&
             frontend::IsShown(frontend::AdvancedModeTree());
    }));
    Settle();
  }

  // As if the user had chosen that form's tab on the pin list's page.
  void ChooseTab(MenuNode& page, const engine::PageInfo& form) {
    constexpr frontend::ItemId kTab = frontend::favourites::kTab;
    page.ForEachNode([&](MenuNode& node) {
      if (node.id() == kTab && std::get<std::u16string>(node.descriptor().GetDescriptorValue()) ==
                                   frontend::GetPageTitle(form))
        node.item().on_commit({toolkit::EventCode::kCommitted});
    });
    Settle();
  }

  // Where the content of the map in sight stands in it.
  static std::optional<int32_t> MapTop(MenuNode& page) {
    constexpr frontend::ItemId kMap = frontend::favourites::kMap;
    std::optional<int32_t> top;
    page.ForEachNode([&](MenuNode& node) {
      if (node.id() != kMap || !node.view() || !node.view()->IsVisible()) return;
      top = node.WidgetAs<toolkit::CScrollingContainer>()->content().GetY();
    });
    return top;
  }

  static constexpr EFI_STRING_ID kDramFrequencyPrompt = 2016;
  static constexpr frontend::ItemId kToggle = frontend::favourites::kExpandToggle;
};

TEST_F(Pinlist, TheToggleOpensAndClosesEveryBranchOfTheMap) {
  EnterSetup();
  Press(ScanKey(SCAN_F3));
  MenuNode* page = frontend::Menus().shown_tree.get();
  ASSERT_TRUE(page);
  ChooseTab(*page, *frontend::FindBoardPage(board_form::kTuning));
  const auto branches = [&] {
    std::vector<bool> expanded;
    page->ForEachNode([&](MenuNode& node) {
      if (node.id() != 38942 || node.children().empty() || !node.widget()) return;
      if (!node.view()->IsVisible()) return;
      expanded.push_back(node.WidgetAs<toolkit::CTreeNodeContainer>()->IsExpanded());
    });
    return expanded;
  };
  ASSERT_THAT(branches(), Not(IsEmpty()));
  const auto map_top = [&] { return MapTop(*page); };
  // Read down to its last line.
  const auto read_to_the_end = [&] {
    MenuNode* last = nullptr;
    page->ForEachNode([&](MenuNode& node) {
      if ((node.id() == 38942 || node.id() == 38943) && node.view() && node.view()->IsVisible())
        last = &node;
    });
    ASSERT_TRUE(last);
    frontend::FocusNode(*last);
    Settle();
    ASSERT_NE(map_top(), 0);
  };
  for (const bool expanded : {true, false}) {
    if (expanded) read_to_the_end();
    (*page)[kToggle].item().on_commit({toolkit::EventCode::kCommitted});
    Settle();
    EXPECT_THAT(branches(), testing::Each(expanded));
    // Whatever was in sight, the map is read from its top after each press.
    EXPECT_EQ(map_top(), 0);
    if (expanded) SaveScreenshot(firmware.display(), "setup_pinlist_expanded");
  }
}

TEST_F(Pinlist, OnlyTheTabOfTheMapShownIsMarkedFromTheStart) {
  EnterSetup();
  Press(ScanKey(SCAN_F3));
  MenuNode* page = frontend::Menus().shown_tree.get();
  ASSERT_TRUE(page);
  const auto marked_tabs = [&] {
    constexpr frontend::ItemId kTab = frontend::favourites::kTab;
    std::vector<std::u16string> marked;
    page->ForEachNode([&](MenuNode& node) {
      if (node.id() != kTab || !node.widget()) return;
      if (node.widget()->style().text.normal != theme::kBrightAccent) return;
      marked.push_back(std::get<std::u16string>(node.descriptor().GetDescriptorValue()));
    });
    return marked;
  };
  EXPECT_EQ(marked_tabs().size(), 1u);
  const engine::PageInfo& advanced = *frontend::FindBoardPage(board_form::kAdvanced);
  ChooseTab(*page, advanced);
  EXPECT_THAT(marked_tabs(), testing::ElementsAre(frontend::GetPageTitle(advanced)));
}

// The buttons beside the toggle page through a map longer than its area, and stop at its top.
TEST_F(Pinlist, TheScrollButtonsPageThroughTheMap) {
  constexpr frontend::ItemId kScrollUp = frontend::favourites::kScrollUp;
  constexpr frontend::ItemId kScrollDown = frontend::favourites::kScrollDown;
  EnterSetup();
  Press(ScanKey(SCAN_F3));
  MenuNode* page = frontend::Menus().shown_tree.get();
  ASSERT_TRUE(page);
  ChooseTab(*page, *frontend::FindBoardPage(board_form::kTuning));
  (*page)[kToggle].item().on_commit({toolkit::EventCode::kCommitted});
  Settle();
  ASSERT_EQ(MapTop(*page), 0);

  ASSERT_NO_FATAL_FAILURE(Click(kScrollDown));
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return MapTop(*page) < 0; }));
  Settle();
  const std::optional<int32_t> one_page = MapTop(*page);
  ASSERT_NO_FATAL_FAILURE(Click(kScrollDown));
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return MapTop(*page) < one_page; }));
  Settle();
  SaveScreenshot(firmware.display(), "setup_pinlist_scrolled");

  for (int press = 0; press < 3; ++press) ASSERT_NO_FATAL_FAILURE(Click(kScrollUp));
  EXPECT_TRUE(firmware.processor().RunUntil([&] { return MapTop(*page) == 0; }));
}

TEST_F(Pinlist, TheFirstListHoldsTheBoardsChoiceAndADamagedOneCountsAsNone) {
  firmware.variables().Put(frontend::kPinlistVariable, std::array<uint8_t, 5>{1, 2, 3, 4, 5});
  EnterSetup();
  EXPECT_THAT(PinnedPrompts(), testing::Contains(kDramFrequencyPrompt));
  EXPECT_EQ(frontend::PinlistEntries().size(), frontend::PinnedControls().size());
}

// The ways to the save-and-reset dialog, whose Ok stores the list.
enum class SaveWay { kF10OnTheWindow, kF10InEasyMode, kExitPageLink };

class PinlistSaved : public Pinlist, public testing::WithParamInterface<SaveWay> {};

TEST_P(PinlistSaved, AQuestionIsPinnedOnceAndStoredByTheSaveAndResetDialog) {
  EnterSetup();
  Press(ScanKey(SCAN_F3));
  MenuNode* page = frontend::Menus().shown_tree.get();
  ASSERT_TRUE(page && page != frontend::AdvancedModeTree());
  if (GetParam() == SaveWay::kF10OnTheWindow) SaveScreenshot(firmware.display(), "setup_pinlist");
  frontend::DeleteAllPinlist();
  // The first question of the map that is not a link.
  MenuNode* question = nullptr;
  page->ForEachNode([&](MenuNode& node) {
    if (!question && node.id() == 38943 && node.view()) question = &node;
  });
  ASSERT_TRUE(question);
  frontend::FocusNode(*question);
  Press(kEnterKey);
  ASSERT_EQ(frontend::PinlistEntries().size(), 1u);
  Press(kEnterKey);  // Once more: still one.
  EXPECT_EQ(frontend::PinlistEntries().size(), 1u);
  const PinlistEntry pinned = frontend::PinlistEntries()[0];
  Press(kEscapeKey);
  ASSERT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));

  switch (GetParam()) {
    case SaveWay::kF10OnTheWindow: Press(ScanKey(SCAN_F10)); break;
    case SaveWay::kF10InEasyMode:
      Press(ScanKey(SCAN_F7));
      ASSERT_TRUE(frontend::IsShown(EasyModeTree()));
      Press(ScanKey(SCAN_F10));
      break;
    case SaveWay::kExitPageLink:
      // The dialog waits for its Ok, which is focused when it opens.
      firmware.keyboard().Press(kEnterKey);
      Port<frontend::PagesPort>().RunExitAction(ToUnderlying(frontend::ExitAction::kSaveAndReset));
      break;
  }
  if (GetParam() != SaveWay::kExitPageLink) Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil(
      [&] { return firmware.variables().Find(frontend::kPinlistVariable) != nullptr; }));
  EXPECT_THAT(frontend::ParsePinlist(firmware.variables().Get(frontend::kPinlistVariable)),
              Optional(ElementsAreArray({pinned})));
  EXPECT_EQ(firmware.variables().Get(frontend::kPinlistClearedVariable), Bytes{0});
}

INSTANTIATE_TEST_SUITE_P(EachWay, PinlistSaved,
                         testing::Values(SaveWay::kF10OnTheWindow, SaveWay::kF10InEasyMode,
                                         SaveWay::kExitPageLink));

TEST_F(Pinlist, GoingToAPinnedQuestionFromEasyModeLeavesItAsF7Does) {
  PutBootOptions();
  EnterSetup();
  ASSERT_THAT(frontend::PinlistEntries(), Not(IsEmpty()));
  Press(ScanKey(SCAN_F7));
  const std::vector<uint16_t> before = CachedBootOrder();
  ReverseBootList();

  Press(ScanKey(SCAN_F3));
  constexpr frontend::ItemId kEntry = frontend::favourites::kEntry;
  MenuNode* entry = ShownNode(kEntry);
  ASSERT_TRUE(entry);
  entry->item().on_commit({toolkit::EventCode::kCommitted, uint64_t{toolkit::kValueButtonOpen}});
  Settle();
  EXPECT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
  EXPECT_FALSE(frontend::HasPendingBootOrder());
  EXPECT_NE(CachedBootOrder(), before);
}

TEST_F(Pinlist, AfterARemovalTheFocusStaysWhereTheEntryStood) {
  constexpr frontend::ItemId kEntry = frontend::favourites::kEntry;
  EnterSetup();
  Press(ScanKey(SCAN_F3));
  MenuNode* page = ShownTree();
  ASSERT_TRUE(page && page != frontend::AdvancedModeTree());
  const auto entries = [&] {
    std::vector<std::u16string> texts;
    page->ForEachNode([&](MenuNode& node) {
      if (node.id() == kEntry)
        texts.push_back(std::get<std::u16string>(node.item().GetDescriptorValue()));
    });
    return texts;
  };
  const auto focused = [&] {
    std::u16string text;
    page->ForEachNode([&](MenuNode& node) {
      if (node.id() == kEntry && node.view() == toolkit::App().GetFocusedView())
        text = std::get<std::u16string>(node.item().GetDescriptorValue());
    });
    return text;
  };
  const auto remove = [&](size_t index) {
    size_t seen = 0;
    MenuNode* target = nullptr;
    page->ForEachNode([&](MenuNode& node) {
      if (node.id() == kEntry && seen++ == index) target = &node;
    });
    ASSERT_TRUE(target && target->view());
    frontend::FocusNode(*target);
    Press(ScanKey(SCAN_DELETE));
  };
  const std::vector<std::u16string> first = entries();
  ASSERT_GE(first.size(), 3u);

  remove(1);
  EXPECT_EQ(entries().size(), first.size() - 1);
  EXPECT_EQ(focused(), first[2]);  // The entry after it.

  const std::vector<std::u16string> second = entries();
  remove(second.size() - 1);
  EXPECT_EQ(focused(), second[second.size() - 2]);  // The last: the one before it.
}

TEST_F(Pinlist, AfterDeleteAllTheListStaysEmptyAndRecoverBringsTheChoiceBack) {
  EnterSetup();
  ASSERT_THAT(frontend::PinlistEntries(), Not(IsEmpty()));
  frontend::DeleteAllPinlist();
  EXPECT_EQ(firmware.variables().Get(frontend::kPinlistClearedVariable), Bytes{1});
  ReenterSetup();
  EXPECT_THAT(frontend::PinlistEntries(), IsEmpty());
  frontend::RecoverDefaultPinlist();
  EXPECT_THAT(PinnedPrompts(), testing::Contains(kDramFrequencyPrompt));
  EXPECT_EQ(firmware.variables().Get(frontend::kPinlistClearedVariable), Bytes{0});
}

TEST_F(Pinlist, AReferenceBackToAPageAboveItIsNotOpenedAgain) {
  EnterSetup();
  // The advanced tab's REF to the processor's page, which the map opens in place.
  constexpr EFI_FORM_ID kCpuConfiguration = 10038;
  const frontend::PagePtr top = frontend::FindBoardPage(board_form::kTop);
  ASSERT_TRUE(top);
  frontend::PagePtr main;
  frontend::ControlPtr down;
  for (const frontend::PagePtr& tab : engine::LivePages()) {
    const bool is_tab = tab->parent_page_id == top->page_id || tab->parent_page_id == kRootPage;
    if (!is_tab || frontend::BoardFormIdOf(*tab) == 0 || tab == top || down) continue;
    for (const frontend::ControlPtr& control : tab->controls) {
      const frontend::PagePtr to = frontend::FindPageByPageId(control->destination_page_id);
      if (control->type != ControlType::kRef || !to || to->form_id != kCpuConfiguration) continue;
      main = tab;
      down = control;
      break;
    }
  }
  ASSERT_TRUE(down);
  // The page below leads back up, and so round in a circle.
  const frontend::PagePtr below = frontend::FindPageByPageId(down->destination_page_id);
  auto up = std::make_shared<engine::ControlInfo>(*down);
  up->page_id = below->page_id;
  up->destination_page_id = main->page_id;
  below->controls.push_back(up);

  Press(ScanKey(SCAN_F3));
  MenuNode* page = frontend::Menus().shown_tree.get();
  ASSERT_TRUE(page && page != frontend::AdvancedModeTree());
  ChooseTab(*page, *main);
  constexpr frontend::ItemId kReference = frontend::favourites::kReference;
  const std::u16string prompt = frontend::GetControlPrompt(*down);
  const auto is_reference = [&](const MenuNode& node) {
    if (node.id() != kReference) return false;
    const toolkit::Value text = node.descriptor().GetDescriptorValue();
    return std::get_if<std::u16string>(&text) && std::get<std::u16string>(text) == prompt;
  };
  // The way down opens; the way back up, below it, does not.
  MenuNode* way_down = nullptr;
  page->ForEachNode([&](MenuNode& node) {
    if (!way_down && is_reference(node)) way_down = &node;
  });
  ASSERT_TRUE(way_down);
  const auto& below_nodes = way_down->children();
  const auto way_up =
      std::ranges::find_if(below_nodes, [&](const auto& n) { return is_reference(*n); });
  ASSERT_NE(way_up, below_nodes.end());
  EXPECT_THAT((*way_up)->children(), IsEmpty());
}

}  // namespace
}  // namespace vorn::test
