// The fan control page on the board, as a user works it: F6, a fan, its profile, the Manual
// curve's points dragged with the pointer, Undo and Apply, the drive switch and the calibration.
#include "frontend/screens/fan_page.h"

#include <gmock/gmock.h>

#include "board/fan_chip/fan_chip_model.h"
#include "frontend/menu/layout_record.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/boot_menus.h"
#include "frontend/screens/fan_graph.h"
#include "frontend/screens/tuning_wizard.h"
#include "platform/base/text.h"
#include "platform/protocols/fan_chip.h"
#include "platform/protocols/fan_settings.h"
#include "resources/theme/palette.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/core/render_manager.h"
#include "utilities/fan/fan_settings.h"
#include "utilities/setup_access.h"

namespace vorn::test {
namespace {

using frontend::CFanCurveGraph;
using frontend::MenuNode;
using namespace fan_chip;

constexpr frontend::ItemId kFanPageRoot = frontend::fan_page::kRoot;
constexpr frontend::ItemId kFanList = frontend::fan_page::kFanList;
constexpr frontend::ItemId kGraphArea = frontend::fan_page::kGraphArea;
constexpr frontend::ItemId kDriveSwitch = frontend::fan_page::kDriveSwitch;
constexpr frontend::ItemId kManualButton = frontend::fan_page::kManualButton;
constexpr frontend::ItemId kFanOffToggle = frontend::fan_page::kFanOffToggle;
constexpr frontend::ItemId kUndoButton = frontend::fan_page::kUndoButton;
constexpr frontend::ItemId kApplyButton = frontend::fan_page::kApplyButton;
constexpr frontend::ItemId kOptimizeButton = frontend::fan_page::kOptimizeButton;
constexpr frontend::ItemId kFirstPoint = frontend::fan_page::kFirstPoint;
constexpr uint32_t kCha1Pin = 1U << 3;
constexpr size_t kCha1 = 1;

TEST(FanChart, ConvertsBetweenDegreesDutiesAndPixels) {
  struct Case {
    uint32_t temperature, duty;
    uint32_t x, y;
  };
  // Duties go through whole percents, so a chart round trip lands on the percent's duty.
  constexpr Case kCases[] = {{0, 255, 0, 0},
                             {50, 153, 248, 98},
                             {75, 255, 371, 0},
                             {100, 0, 495, 246},
                             {40, 102, 198, 148}};
  for (const Case& c : kCases) {
    FanCurve curve{};
    curve.temperature[0] = c.temperature;
    curve.duty[0] = c.duty;
    frontend::FanCurveToChart(curve, frontend::kChartWidth, frontend::kChartHeight);
    EXPECT_EQ(curve.temperature[0], c.x) << c.temperature;
    EXPECT_EQ(curve.duty[0], c.y) << c.duty;
    const FanCurve back = frontend::ChartToFanCurve(curve);
    EXPECT_EQ(back.temperature[0], c.temperature);
    EXPECT_EQ(back.duty[0], c.duty);
  }
  EXPECT_EQ(frontend::FanPointTooltipText(247, 98), u"Temperature: 50\u00B0C\nFan Power Duty: 60%");
}

class FanPage : public SetupOnBoard {
 protected:
  void OpenWithF6() {
    EnterSetup();
    Press(ScanKey(SCAN_F6));
    ASSERT_EQ(ShownRoot(), kFanPageRoot);
  }

  static frontend::ItemId ShownRoot() {
    const MenuNode* shown = frontend::Menus().shown_tree.get();
    return shown ? shown->id() : frontend::kNoItem;
  }
  static MenuNode& Node(frontend::ItemId id) { return (*frontend::Menus().shown_tree.get())[id]; }

  // The fan's button in the list, and its graph among the stacked ones.
  static MenuNode& FanButton(size_t fan) { return *Node(kFanList).children()[fan]; }
  static CFanCurveGraph& Graph(size_t fan) {
    return *Node(kGraphArea).children()[fan]->WidgetAs<CFanCurveGraph>();
  }
  static toolkit::CView& Point(size_t fan, size_t k) {
    return *(*Node(kGraphArea).children()[fan])[static_cast<frontend::ItemId>(kFirstPoint + k)]
                .view();
  }
  static bool Greyed(frontend::ItemId id) {
    return Node(id).widget()->GetState() == toolkit::ControlState::kGreyed;
  }

  void Click(const toolkit::CView& view) {
    const graphics::IntRect bounds = view.GetBounds();
    firmware.pointer().Click(bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2);
    Settle();
  }
  void Click(frontend::ItemId id) { Click(*Node(id).view()); }
  // A switch takes a click on the side that it moves away from.
  void Flip(frontend::ItemId id) {
    const bool on = toolkit::NumberOf(Node(id).widget()->GetValue()) != 0;
    const graphics::IntRect bounds = Node(id).view()->GetBounds();
    const int32_t quarter = bounds.width() / 4;
    firmware.pointer().Click(on ? bounds.right - quarter : bounds.left + quarter,
                             bounds.top + bounds.height() / 2);
    Settle();
  }
  // From the point's middle to that place of the screen, in steps, as a hand drags.
  void Drag(const toolkit::CView& point, int32_t to_x, int32_t to_y) {
    const graphics::IntRect bounds = point.GetBounds();
    const int32_t x = bounds.left + bounds.width() / 2;
    const int32_t y = bounds.top + bounds.height() / 2;
    firmware.pointer().MoveTo(x, y);
    Settle();
    firmware.pointer().Press();
    Settle();
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
      firmware.pointer().MoveTo(x + (to_x - x) * step / kSteps, y + (to_y - y) * step / kSteps);
      Settle();
    }
    firmware.pointer().Lift();
    Settle();
  }

  static uint8_t Curve(uint8_t channel, uint8_t reg) {
    return board::TheFanChip().Register(kCurveBank, reg + kCurveBlock * (channel - 1));
  }
  static std::vector<uint8_t> ChannelRegisters(uint8_t channel) {
    std::vector<uint8_t> registers;
    for (uint8_t reg = curve::kControl; reg <= curve::kSlope; ++reg)
      registers.push_back(Curve(channel, reg));
    return registers;
  }
  static uint8_t CachedControlMode(size_t fan) {
    const auto cached = utilities::FindCachedVariable(kAerixVariable);
    if (!cached || cached->size() < sizeof(AerixSettings)) return 0xFF;
    return reinterpret_cast<const AerixSettings*>(cached->data())->fans[fan].control_mode;
  }
  static std::string FanNameLine() {
    const auto* text =
        std::get_if<std::u16string>(&Node(frontend::fan_page::kFanName).item().value);
    return text ? Narrow(*text) : "";
  }
  static uint32_t Temperature(size_t fan, size_t k) {
    return frontend::TemperatureAt(Point(fan, k).GetX());
  }
};

TEST_F(FanPage, ManualPointDraggedOntoItsNeighbourStopsFiveDegreesRightAndWaitsForApply) {
  OpenWithF6();
  Click(*FanButton(kCha1).view());
  Click(kManualButton);
  ASSERT_EQ(Graph(kCha1).profile(), FanProfile::kManual);
  EXPECT_TRUE(Greyed(kUndoButton));
  EXPECT_TRUE(Greyed(kApplyButton));
  const std::vector<uint8_t> before = ChannelRegisters(2);

  const toolkit::CView& first = Point(kCha1, 1);
  Drag(Point(kCha1, 2), first.GetBounds().left, first.GetBounds().top + 10);
  EXPECT_EQ(Temperature(kCha1, 2), Temperature(kCha1, 1) + 5);
  EXPECT_FALSE(Greyed(kUndoButton));
  EXPECT_FALSE(Greyed(kApplyButton));
  EXPECT_EQ(ChannelRegisters(2), before) << "the chip waits for Apply";
  SaveScreenshot(firmware.display(), "fan_page_manual_drag");

  const std::string speed_before = FanNameLine();
  Click(kApplyButton);
  firmware.processor().RunFor(std::chrono::seconds(2));
  EXPECT_NE(FanNameLine(), speed_before) << "the fan turns at another speed";
  EXPECT_THAT(FanNameLine(), testing::HasSubstr("CHA1 FAN"));
  EXPECT_NE(ChannelRegisters(2), before);
  EXPECT_EQ(Curve(2, curve::kStartTemperature), Temperature(kCha1, 1));
  EXPECT_TRUE(Greyed(kApplyButton));
  const auto& cha1 = utilities::Fans().Active(kCha1).manual;
  EXPECT_EQ(cha1.temperature[2], cha1.temperature[1] + 5);
}

TEST_F(FanPage, UndoPutsBackTheFanOffFlagWithThePoints) {
  OpenWithF6();
  Click(*FanButton(kCha1).view());
  Click(kManualButton);
  const bool applied = Graph(kCha1).fan_off();
  Flip(kFanOffToggle);
  ASSERT_NE(Graph(kCha1).fan_off(), applied);
  ASSERT_FALSE(Greyed(kUndoButton));
  Click(kUndoButton);
  EXPECT_EQ(Graph(kCha1).fan_off(), applied);
  EXPECT_EQ(toolkit::NumberOf(Node(kFanOffToggle).widget()->GetValue()), uint64_t{applied});
  EXPECT_TRUE(Greyed(kApplyButton));
}

// A point pressed and let go where it is is no edit: the page's copy of the curve is what its
// points show from the start, a stored duty below the lowest one included. After an unapplied
// fan-off toggle the edit stays unapplied.
TEST_F(FanPage, APressWithoutAMoveLeavesUndoAndApplyAsTheEditsStand) {
  OpenWithF6();
  for (size_t fan = 0; fan < Node(kFanList).children().size(); ++fan) {
    SCOPED_TRACE(fan);
    Click(*FanButton(fan).view());
    Click(kManualButton);
    ASSERT_EQ(Graph(fan).profile(), FanProfile::kManual);
    for (size_t k = 1; k + 1 < FanCurve::kPoints; ++k) {
      Click(Point(fan, k));
      EXPECT_TRUE(Greyed(kUndoButton)) << k;
      EXPECT_TRUE(Greyed(kApplyButton)) << k;
    }
  }
  Click(*FanButton(kCha1).view());
  Flip(kFanOffToggle);
  Click(Point(kCha1, 1));
  EXPECT_FALSE(Greyed(kUndoButton));
  EXPECT_FALSE(Greyed(kApplyButton));
}

// The toggle, Undo and Apply follow the fan that is chosen, its unapplied edits included.
// The focus goes on to the profiles, so the list itself must say whose curve the chart shows.
TEST_F(FanPage, TheListMarksTheFanWhoseCurveIsShown) {
  const auto marked = [](size_t fan) {
    return FanButton(fan).widget()->style().text.normal == theme::kBrightAccent;
  };
  OpenWithF6();
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(kCha1));
  Click(*FanButton(kCha1).view());
  Click(kManualButton);
  EXPECT_FALSE(marked(0));
  EXPECT_TRUE(marked(kCha1));
}

TEST_F(FanPage, AnotherFanShowsItsOwnFanOffFlagAndEdits) {
  constexpr size_t kCha2 = 2;
  OpenWithF6();
  Click(*FanButton(kCha1).view());
  Click(kManualButton);
  Click(*FanButton(kCha2).view());
  Click(*FanButton(kCha1).view());
  EXPECT_TRUE(Greyed(kUndoButton)) << "nothing was edited";
  const bool applied = Graph(kCha1).fan_off();
  Flip(kFanOffToggle);

  Click(*FanButton(kCha2).view());
  EXPECT_EQ(toolkit::NumberOf(Node(kFanOffToggle).widget()->GetValue()),
            uint64_t{Graph(kCha2).fan_off()});
  EXPECT_TRUE(Greyed(kUndoButton));
  EXPECT_TRUE(Greyed(kApplyButton));

  Click(*FanButton(kCha1).view());
  EXPECT_EQ(toolkit::NumberOf(Node(kFanOffToggle).widget()->GetValue()), uint64_t{!applied});
  EXPECT_FALSE(Greyed(kUndoButton)) << "the toggled flag waits for Apply";
  EXPECT_FALSE(Greyed(kApplyButton));
}

// Points 0 and 4 hold the ends: the free points stop at their temperatures, and a point raised
// above its neighbour takes it along.
TEST_F(FanPage, DraggedPointsStopAtTheEndsAndPushTheirNeighbours) {
  OpenWithF6();
  Click(*FanButton(kCha1).view());
  Click(kManualButton);
  const toolkit::CView& start = Point(kCha1, 0);
  const toolkit::CView& end = Point(kCha1, 4);
  Drag(Point(kCha1, 1), start.GetBounds().left - 40, start.GetBounds().top + 10);
  EXPECT_EQ(Temperature(kCha1, 1), Temperature(kCha1, 0));
  Drag(Point(kCha1, 3), end.GetBounds().right + 40, Point(kCha1, 3).GetBounds().top + 10);
  EXPECT_EQ(Temperature(kCha1, 3), 75u);

  const toolkit::CView& raised = Point(kCha1, 2);
  Drag(raised, raised.GetBounds().left + 10, end.GetBounds().top + 10);
  EXPECT_EQ(Point(kCha1, 3).GetY(), raised.GetY());
  EXPECT_GE(raised.GetY(), end.GetY()) << "no point rises above the last";

  // The drag's tooltip is the desktop's one: after the release it is hidden, not taken away.
  const toolkit::CView* tooltip = toolkit::CRenderManager::GetInstance().GetTooltipView();
  ASSERT_TRUE(tooltip);
  EXPECT_FALSE(tooltip->IsVisible());
  EXPECT_TRUE(tooltip->GetParent());
}

TEST(FanPointTooltip, ShowsTheDegreesAndThePercentOfThePoint) {
  EXPECT_EQ(frontend::FanPointTooltipText(247, 98), u"Temperature: 50\u00B0C\nFan Power Duty: 60%");
}

TEST_F(FanPage, ChassisFanSwitchedToDcDrivesItsPinsAndStoresTheMode) {
  OpenWithF6();
  Click(*FanButton(kCha1).view());
  Flip(kDriveSwitch);
  EXPECT_EQ(board::TheFanChip().PinWord(kPinEnableWord) & kCha1Pin, kCha1Pin);
  EXPECT_EQ(board::TheFanChip().PinWord(kPinLevelWord) & kCha1Pin, kCha1Pin);
  EXPECT_EQ(CachedControlMode(kCha1), ToUnderlying(AerixControlMode::kDc));
  EXPECT_EQ(Graph(kCha1).control_type(), FanControlType::kDc);
  EXPECT_FALSE(Graph(kCha1).fan_off());
}

TEST_F(FanPage, OptimizeAllKeepsEveryPointAboveTheMeasuredLowestDuty) {
  OpenWithF6();
  Click(kManualButton);  // The processor's fan, shown first.
  Click(kOptimizeButton);
  ASSERT_EQ(ShownRoot(), kFanPageRoot);
  EXPECT_EQ(utilities::Fans().Active(0).minimum_duty, 102u);  // 40 % of full power.
  const toolkit::CView& lowest = Point(0, 0);
  const toolkit::CView& dragged = Point(0, 1);
  Drag(dragged, dragged.GetBounds().left + 10, 760);
  EXPECT_EQ(dragged.GetY(), lowest.GetY());
  const FanCurve live = frontend::ChartToFanCurve(Graph(0).ReadPointPositions());
  EXPECT_GE(live.duty[1], 102u);
}

TEST_F(FanPage, F6OutsideTheWindowDoesNothingAndEscGoesBack) {
  OpenWithF6();
  Press(ScanKey(SCAN_F6));
  EXPECT_EQ(ShownRoot(), kFanPageRoot);
  Press(ScanKey(SCAN_ESC));
  EXPECT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));

  constexpr frontend::ItemId kToolButton = frontend::advanced::kFanTool;
  Click(*(*frontend::AdvancedModeTree())[kToolButton].view());
  EXPECT_EQ(ShownRoot(), kFanPageRoot) << "the top bar's button opens the page too";
}

// Easy mode's window takes F6 and F11 as the advanced one does.
TEST_F(FanPage, F6AndF11OpenTheirPagesFromEasyModeToo) {
  constexpr frontend::ItemId kEasyRoot = 0xE5000;
  constexpr frontend::ItemId kWizardRoot = frontend::tuning_wizard::kRoot;
  constexpr frontend::LayoutRecord kEasyLayout[] = {
      {kEasyRoot, frontend::kNoItem, toolkit::FactoryType::kPage, frontend::kWholeScreen}};
  EnterSetup();
  const frontend::MenuTree easy = frontend::BuildMenuTree(kEasyLayout);
  frontend::SetEasyModeTree(easy.get());
  for (const auto& [key, root] : {std::pair{SCAN_F6, kFanPageRoot}, {SCAN_F11, kWizardRoot}}) {
    frontend::ShowMenuTree(easy.get());
    Settle();
    Press(ScanKey(key));
    EXPECT_EQ(ShownRoot(), root) << key;
  }
  frontend::SetEasyModeTree(nullptr);
}

}  // namespace
}  // namespace vorn::test
