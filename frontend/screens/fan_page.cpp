/*
 * Builds and runs the page on which each fan's curve is chosen and edited. A fixed layout becomes
 * a menu tree, to which each fan adds a list button, a graph and its points; one graph is shown at
 * a time, and the handlers act on the one current_ picks. Stored curves are in degrees and power
 * while graphs work in chart pixels, so curves are converted on the way in and again before they
 * are applied. Choosing a profile or switching the drive applies at once; dragged points and the
 * fan-off toggle are held in the graph for Apply or Undo.
 */
#include "frontend/screens/fan_page.h"

#include <array>
#include <cstring>

#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/session.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/boot_menus.h"
#include "frontend/screens/easy_mode.h"
#include "frontend/screens/fan_graph.h"
#include "platform/base/text.h"
#include "platform/protocols/fan_settings.h"
#include "platform/uefi/protocol.h"
#include "resources/strings/common.h"
#include "resources/strings/fan.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "utilities/board_info.h"
#include "utilities/fan/fan_curves.h"
#include "utilities/fan/fan_settings.h"
#include "utilities/providers.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using enum toolkit::AttributeId;
using toolkit::ControlState;
using utilities::Fans;
using utilities::kFanPageFans;
using utilities::kFullPower;

using enum fan_page::Item;

// A row's position is the page's fan index, which also picks the entries of graphs_ and charts_
// and the slot in Fans(), so the rows cannot be reordered on their own.
struct FanRow {
  uint32_t fan_id;
  EFI_STRING_ID name;
  bool fan_off_capable;
};
constexpr FanRow kFanRows[kFanPageFans] = {
    {14, strings::kCpuFanName, false},
    {15, strings::kCha1FanName, true},
    {16, strings::kCha2FanName, true},
    {17, strings::kCha3FanName, true},
};

// Read in both directions: BindHandlers goes from button to profile, FocusProfileButton from
// profile to button.
struct ProfileButton {
  ItemId id;
  FanProfile profile;
};
// A profile belongs here once: FocusProfileButton does not stop at its first match, so a second
// row would move the focus again.
constexpr ProfileButton kProfileButtons[] = {
    {kStandardButton, FanProfile::kStandard}, {kSilentButton, FanProfile::kSilent},
    {kTurboButton, FanProfile::kTurbo},       {kFullSpeedButton, FanProfile::kFullSpeed},
    {kManualButton, FanProfile::kManual},
};

// The user's three points lie between the first and the last.
constexpr size_t kPointCount = FanCurve::kPoints;
// Odd, so that a point has a middle pixel with 10 on either side of it, as wide as kChartMargin.
constexpr int32_t kPointSize = 21;
// Space between the graph control's edge and the chart, so that half a point still fits inside the
// control when it sits on the chart's border.
constexpr int32_t kChartMargin = 10;

constexpr toolkit::Attribute kTakesFocus[] = {{kFocusable, true}};
constexpr toolkit::Attribute kBandLook[] = {{kBackground, theme::kPanel}};
constexpr toolkit::Attribute kChartLook[] = {{kBackground, theme::kWell}};
constexpr toolkit::Attribute kGreyedChartLook[] = {{kBackground, theme::kDisabledSurface}};
constexpr toolkit::Attribute kRuleLook[] = {{kBackground, theme::kLine}};
constexpr toolkit::Attribute kRightAligned[] = {{kTextAlign, toolkit::Alignment::kEnd}};

constexpr int32_t kLabelHeight = 24;

// The page lies over the one it was opened from, which shows dimmed above and below its band.
constexpr toolkit::Attribute kDimmedBehind[] = {{kBackground, theme::kScrim}};

// The chart plus its margin on both sides: 495 + 2 * 10 = 515 and 246 + 2 * 10 = 266. AddGraphs
// repeats this size for the graph nodes, so the two change together.
constexpr Place kGraphPlace{325, 244, 515, 266};

// The chart's scales: degrees under it, the fan's power to its left, on the chart's grid lines.
constexpr int32_t kPlotLeft = kGraphPlace.x + kChartMargin;
// With the graph at 325, 244 the plot starts at 335, 254, and its bottom lies at 254 + 246 = 500.
constexpr int32_t kPlotTop = kGraphPlace.y + kChartMargin;
constexpr int32_t kPlotBottom = kPlotTop + kChartHeight;
constexpr int32_t kScaleHeight = 18;
constexpr int32_t kDegreesWidth = 44;
constexpr int32_t kDegreesTop = kPlotBottom + 4;
// Right edge of the power labels, 335 - 6 = 329; they are right-aligned, so their percent signs
// line up there.
constexpr int32_t kPowerRight = kPlotLeft - 6;
constexpr int32_t kPowerWidth = 48;
constexpr toolkit::Attribute kCentred[] = {{kTextAlign, toolkit::Alignment::kCenter}};

// Places count from the parent's corner, so a row moves with everything in it. kFanList and
// kGraphArea are empty here and are filled for each fan by AddFanButtons and AddGraphs. The two
// chart backgrounds share one place, and ShowPageImage shows one or the other.
constexpr LayoutRecord kFanLayout[] = {
    {kRoot, kNoItem, kPage, kWholeScreen, kDimmedBehind},
    {kBand, kRoot, kPage, {0, 94, 1024, 610}, kBandLook},
    {kChartBackground, kRoot, kPage, {304, 233, 546, 289}, kChartLook},
    {kGreyedChartBackground, kRoot, kPage, {304, 233, 546, 289}, kGreyedChartLook},
    {kTitle, kRoot, kLabel, {130, 100, 200, kLabelHeight}, theme::kHeading, strings::kFanTitle},
    {kDescription,
     kRoot,
     kLabel,
     {130, 125, 761, kLabelHeight},
     theme::kSecondaryLabel,
     strings::kFanDescription},
    {kFanColumn, kRoot, kPage, {133, 239, 128, 332}},
    {kOptimizeButton,
     kFanColumn,
     kButton,
     {0, 0, 128, 30},
     theme::kButton,
     strings::kFanOptimizeAll,
     nullptr,
     kTakesFocus},
    {kFanSeparator, kFanColumn, kPage, {0, 39, 128, 2}, kRuleLook},
    {kColumnRule, kRoot, kPage, {269, 230, 2, 390}, kRuleLook},
    {kFanList, kFanColumn, kVerticalList, {0, 45, 128, 287}, theme::kList},
    {kFanName, kRoot, kLabel, {304, 203, 200, kLabelHeight}, theme::kHeading},
    {kDriveRow, kRoot, kPage, {331, 197, 496, 37}},
    {kDriveLabel,
     kDriveRow,
     kLabel,
     {175, 8, 120, kLabelHeight},
     theme::kLabel,
     strings::kFanDcDrive,
     nullptr,
     kRightAligned},
    {kDriveSwitch,
     kDriveRow,
     kSwitch,
     {303, 4, theme::kSwitchWidth, theme::kSwitchHeight},
     theme::kSwitch,
     0,
     nullptr,
     kTakesFocus},
    {kGraphArea, kRoot, kPage, kGraphPlace},
    {kControlsArea, kRoot, kPage, {285, 555, 739, 149}},
    {kProfileRow, kControlsArea, kPage, {4, 4, 700, 85}},
    {kStandardButton,
     kProfileRow,
     kButton,
     {0, 11, 80, 47},
     theme::kButton,
     strings::kFanStandard,
     nullptr,
     kTakesFocus},
    {kSilentButton,
     kProfileRow,
     kButton,
     {83, 11, 80, 47},
     theme::kButton,
     strings::kFanSilent,
     nullptr,
     kTakesFocus},
    {kTurboButton,
     kProfileRow,
     kButton,
     {168, 11, 80, 47},
     theme::kButton,
     strings::kFanTurbo,
     nullptr,
     kTakesFocus},
    {kFullSpeedButton,
     kProfileRow,
     kButton,
     {253, 11, 80, 47},
     theme::kButton,
     strings::kFanFullSpeed,
     nullptr,
     kTakesFocus},
    {kManualButton,
     kProfileRow,
     kButton,
     {338, 11, 80, 47},
     theme::kButton,
     strings::kFanManual,
     nullptr,
     kTakesFocus},
    {kFanOffToggle,
     kProfileRow,
     kSwitch,
     {440, 20, theme::kSwitchWidth, theme::kSwitchHeight},
     theme::kSwitch,
     0,
     nullptr,
     kTakesFocus},
    {kFanOffLabel,
     kProfileRow,
     kLabel,
     {560, 24, 130, kLabelHeight},
     theme::kLabel,
     strings::kFanOff},
    {kEditRow, kControlsArea, kPage, {4, 85, 711, 64}},
    {kUndoButton,
     kEditRow,
     kButton,
     {14, 19, 130, 35},
     theme::kButton,
     strings::kFanUndo,
     nullptr,
     kTakesFocus},
    {kApplyButton,
     kEditRow,
     kButton,
     {338, 19, 130, 35},
     theme::kButton,
     strings::kFanApply,
     nullptr,
     kTakesFocus},
    {kExitButton,
     kEditRow,
     kButton,
     {476, 19, 130, 35},
     theme::kButton,
     strings::kExitWithEsc,
     nullptr,
     kTakesFocus},
};

// Set as a node's make_widget, so that the node gets this class of control. The points need it
// too, since their nodes are declared as plain kButton.
toolkit::CControl& MakeGraph(toolkit::CView& parent) {
  return toolkit::Create<CFanCurveGraph>(parent);
}
toolkit::CControl& MakePoint(toolkit::CView& parent) { return toolkit::Create<CFanPoint>(parent); }

// The Manual curve never starts below the fan's own first temperature and lowest duty, and
// always ends at full power.
void RaiseManualPoints(FanCurveSet& set) {
  // Works on stored units and must run before the conversion to pixels: there y grows downwards,
  // and taking the larger value would lower a point. With a minimum_duty of 20, a stored duty of
  // 10 becomes 20 and one of 35 stays.
  for (size_t i = 0; i < kPointCount; ++i) {
    set.manual.temperature[i] = std::max(set.manual.temperature[i], set.manual_base);
    set.manual.duty[i] = std::max(set.manual.duty[i], set.minimum_duty);
  }
  // Set after the loop, so full power holds whatever was stored for the last point.
  set.manual.duty[kPointCount - 1] = kFullPower;
}

// The tree outlives a visit: ExitFanPage merely shows another tree, and the next Open drops this
// one and builds a new one. IsOpen therefore asks whether the tree is shown, not whether it
// exists.
class FanPage {
 public:
  void Open();
  bool IsOpen() const { return IsShown(tree_.get()); }

 private:
  void BuildFanPage();
  void BuildFanPageTree();
  void AddFanButtons();
  void AddGraphs();
  void AddScales();
  void BindHandlers();

  MenuNode& Node(ItemId id) { return (*tree_)[id]; }
  CFanCurveGraph* FindFanGraph(size_t fan) const;
  CFanCurveGraph* Current() const { return FindFanGraph(current_); }
  MenuNode* CurrentGraphNode() const { return graphs_[current_].get(); }
  // Capped because graphs_, charts_ and kFanRows have kFanPageFans entries; a board that reports
  // more fans gets the first ones.
  size_t FanCount() const { return std::min<size_t>(Fans().fan_page_fans, kFanPageFans); }

  void FanButtonEvent(size_t fan);
  void ShowFanSpeed();
  void MarkShownFan();
  void HideFanGraphs();
  void FocusProfileButton(FanProfile profile);
  void ShowFanState();
  void ShowControlTypeSwitch();
  void ApplyCurrentGraph();
  bool IsManualCurveModified() const;
  bool HasUnappliedEdits() const;
  void SetFanOffControls(bool capable, FanProfile profile);
  void SetUndoApplyGreyed(bool greyed);
  void ShowPageImage(bool normal);
  void SetPoints(const FanCurve& chart);
  FanCurveSet ChartOfActiveSlot(size_t fan) const;

  void OptimizeAllFans();
  void SwitchFanControlType(bool dc);
  void SelectFanProfile(FanProfile profile);
  void ToggleFanOff();
  void UndoFanCurve();
  void ApplyFanCurveButton();
  void FanGraphChanged();
  void ExitFanPage();

  MenuTree tree_;
  // Weak, since the tree owns the nodes and Open throws the tree away; an entry can be null and is
  // checked at each use.
  std::array<toolkit::Weak<MenuNode>, kFanPageFans> graphs_;
  // The graph nodes carry the address of their entry as an attribute, so this array has to stay in
  // place while they may read it.
  std::array<FanCurveSet, kFanPageFans> charts_{};  // What the graphs were built from.
  // The fan index, not the fan_id that the settings calls take.
  size_t current_ = 0;
  // Each calibration is asked for on a handle of its own; the board's driver may count them.
  std::vector<uefi::Installation> calibration_requests_;
};

// Null for an index out of range, for a node that is gone and for a node without a widget, so
// callers test the result before they touch the graph.
CFanCurveGraph* FanPage::FindFanGraph(size_t fan) const {
  const MenuNode* node = fan < graphs_.size() ? graphs_[fan].get() : nullptr;
  return node ? node->WidgetAs<CFanCurveGraph>() : nullptr;
}

// Changes a copy, so the stored set keeps its values as they were. The points are lifted first,
// while the curve is still in degrees and power, and then all curves become pixels.
FanCurveSet FanPage::ChartOfActiveSlot(size_t fan) const {
  FanCurveSet chart = Fans().Active(fan);
  RaiseManualPoints(chart);
  FanCurvesToChart(chart);
  return chart;
}

void FanPage::Open() {
  // The widgets are detached while their nodes still exist; the tree is destroyed after that.
  if (tree_) DetachTreeWidgets(*tree_);
  tree_.reset();
  // Comes before the build, because AddGraphs places the points from Fans(). If loading fails, the
  // page is built from what Fans() holds at that moment.
  IgnoreError(utilities::LoadAerixFanSettings());
  BuildFanPage();
  ShowMenuTree(tree_.get());
  if (MenuNode* first = tree_->FindNodeById(kFanButton)) FocusNode(*first);

  // Runs after ShowMenuTree because FindFanGraph returns a graph only when its node has a widget.
  // The attributes gave the graph its curves; the live profile and fan-off flag are set here.
  for (size_t fan = 0; fan < FanCount(); ++fan) {
    if (CFanCurveGraph* graph = FindFanGraph(fan)) {
      const FanCurveSet& slot = Fans().Active(fan);
      graph->SetProfile(slot.profile);
      graph->SetFanOff(slot.fan_off != 0);
    }
  }
  // The page opens on the first fan, as if its button had been pressed.
  FanButtonEvent(0);
  ShowPageImage(true);
}

void FanPage::BuildFanPage() {
  // Has to come first: the other three steps add their nodes to the tree made here.
  BuildFanPageTree();
  AddFanButtons();
  AddGraphs();
  AddScales();
}

// The page as its layout has it, before the nodes of each fan are added.
void FanPage::BuildFanPageTree() {
  tree_ = BuildMenuTree(kFanLayout);
  // Cancelling takes the same way out as the Exit button.
  tree_->item().on_cancel = [this] { ExitFanPage(); };
  // Reads the speed again at each tick, so the heading follows the fan while the page stays open.
  tree_->item().on_tick = [this] { ShowFanSpeed(); };
  BindHandlers();
}

void FanPage::AddFanButtons() {
  MenuNode& list = Node(kFanList);
  for (size_t fan = 0; fan < FanCount(); ++fan) {
    // All fan buttons share one id. The index captured by the handler tells them apart, and Open's
    // search by id is meant for the first.
    MenuNode& button = list.Add({kFanButton,
                                 kNoItem,
                                 kButton,
                                 {0, 0, 128, 29},
                                 theme::kFlatButton,
                                 kFanRows[fan].name,
                                 nullptr,
                                 kTakesFocus});
    button.item().on_commit = [this, fan](const toolkit::ControlEvent&) { FanButtonEvent(fan); };
  }
}

void FanPage::AddGraphs() {
  MenuNode& area = Node(kGraphArea);
  for (size_t fan = 0; fan < FanCount(); ++fan) {
    MenuNode& graph = area.Add({kGraph, kNoItem, kFanCurveGraph, {0, 0, 515, 266}, theme::kChart});
    graph.make_widget = MakeGraph;
    // The points and the graph's copy of the curve start alike, so that only an edit tells
    // them apart: a stored point below the lowest duty is lifted in both.
    FanCurveSet slot = Fans().Active(fan);
    RaiseManualPoints(slot);
    for (size_t k = 0; k < kPointCount; ++k) {
      // Point ids repeat from graph to graph, so a point has to be looked up from its own graph's
      // node, as SetPoints does, and not from the root.
      MenuNode& point = graph.Add({static_cast<ItemId>(kFirstPoint + k), kNoItem, kButton});
      point.make_widget = MakePoint;
      const toolkit::Position at = PointPlaceOf(slot.manual.temperature[k], slot.manual.duty[k]);
      point.AddAttributes({{kX, at.x}, {kY, at.y}, {kWidth, kPointSize}, {kHeight, kPointSize}});
    }
    // Filled before its address is handed to the node below, and lifted by the same
    // RaiseManualPoints as the points above.
    charts_[fan] = ChartOfActiveSlot(fan);
    graph.AddAttributes({{kFanCurves, &charts_[fan]},
                         {kChartOffsetX, kChartMargin},
                         {kChartOffsetY, kChartMargin}});
    graph.item().on_commit = [this](const toolkit::ControlEvent&) { FanGraphChanged(); };
    graphs_[fan] = &graph;
  }
}

void FanPage::AddScales() {
  MenuNode& root = *tree_;
  // Six labels, 0 to 100 in steps of 20, each centred on its grid line by starting 22 pixels, half
  // its width, to the left.
  for (uint32_t degrees = 0; degrees <= kChartTopTemperature; degrees += kChartDegreesStep) {
    MenuNode& label = root.Add({kScaleLabel,
                                kNoItem,
                                kLabel,
                                {kPlotLeft + ChartXOf(degrees) - kDegreesWidth / 2, kDegreesTop,
                                 kDegreesWidth, kScaleHeight},
                                theme::kCaption,
                                0,
                                nullptr,
                                kCentred});
    label.SetText(toolkit::IntegerToWideString(degrees) + u"\u00B0C");
  }
  // The lowest power would meet the lowest temperature at the chart's corner.
  for (uint32_t percent = kChartPercentStep; percent <= kPercent; percent += kChartPercentStep) {
    // The casts keep the sum signed. 25 percent gives 500 - 25 * 246 / 100 = 500 - 61 = 439, and
    // 100 percent gives 254, the plot's top. The label then starts 9 pixels higher, which centres
    // it on the line.
    const int32_t y =
        kPlotBottom - static_cast<int32_t>(percent) * kChartHeight / static_cast<int32_t>(kPercent);
    MenuNode& label =
        root.Add({kScaleLabel,
                  kNoItem,
                  kLabel,
                  {kPowerRight - kPowerWidth, y - kScaleHeight / 2, kPowerWidth, kScaleHeight},
                  theme::kCaption,
                  0,
                  nullptr,
                  kRightAligned});
    label.SetText(toolkit::IntegerToWideString(percent) + u"%");
  }
}

void FanPage::BindHandlers() {
  // Copies the callable into the node's handler, since the lambdas passed in are gone when
  // BindHandlers returns.
  const auto on = [this](ItemId id, auto run) {
    Node(id).item().on_commit = [run](const toolkit::ControlEvent& event) { run(event); };
  };
  on(kOptimizeButton, [this](const auto&) { OptimizeAllFans(); });
  // A committed value other than 0 means DC, matching ShowControlTypeSwitch, which sets the switch
  // to 1 for DC.
  on(kDriveSwitch, [this](const auto& event) { SwitchFanControlType(NumberOf(event) != 0); });
  for (const ProfileButton& button : kProfileButtons) {
    on(button.id, [this, profile = button.profile](const auto&) { SelectFanProfile(profile); });
  }
  // The event's value is not used: ToggleFanOff flips the graph's own flag and then sets the
  // switch from it.
  on(kFanOffToggle, [this](const auto&) { ToggleFanOff(); });
  on(kUndoButton, [this](const auto&) { UndoFanCurve(); });
  on(kApplyButton, [this](const auto&) { ApplyFanCurveButton(); });
  on(kExitButton, [this](const auto&) { ExitFanPage(); });
}

void FanPage::HideFanGraphs() {
  for (const toolkit::Weak<MenuNode>& graph : graphs_) {
    if (MenuNode* node = graph.get()) node->SetShown(false);
  }
}

// current_ is set before the helpers run, because they all read it. An index beyond the fans
// leaves the page as it was. The focus ends on the button of the fan's profile, so the list hands
// over to the profile row.
void FanPage::FanButtonEvent(size_t fan) {
  if (fan >= FanCount()) return;
  HideFanGraphs();
  current_ = fan;
  MenuNode* node = CurrentGraphNode();
  if (!node) return;
  node->SetShown(true);
  ShowFanSpeed();
  MarkShownFan();
  if (node->view()) node->view()->BringToFront();
  if (CFanCurveGraph* graph = Current()) FocusProfileButton(graph->profile());
  ShowControlTypeSwitch();
  ShowFanState();
}

// The list's focus moves on to the profiles, so the chart says whose curve it shows, and how fast
// that fan turns now.
void FanPage::ShowFanSpeed() {
  std::u16string speed;
  // Fan index 2 reads the item at kFirstFan + 2, so the fan items must follow one another in the
  // order of kFanRows.
  const auto item = static_cast<utilities::BoardInfoItem>(
      ToUnderlying(utilities::BoardInfoItem::kFirstFan) + current_);
  utilities::kBoardInfoProviders.get_board_info_text(item, speed, nullptr);
  Node(kFanName).SetText(engine::OwnText(kFanRows[current_].name) + u"   " +
                         StripColorEscapes(speed));
  ApplyTreeChanges(&Node(kFanName));
}

// The list's button of the fan whose curve is shown keeps the accent while the focus is elsewhere.
void FanPage::MarkShownFan() {
  // Matches buttons to fans by counting children, so the list must hold nothing but the fan
  // buttons, in the order AddFanButtons adds them.
  size_t fan = 0;
  Node(kFanList).ForEachChild([&](MenuNode& button) {
    button.AddAttributes(fan++ == current_ ? toolkit::AttributeList(theme::kChosenText)
                                           : toolkit::AttributeList(theme::kFlatText));
  });
  ApplyTreeChanges(&Node(kFanList));
}

// The controls that belong to the fan: its fan-off toggle, and Undo and Apply as its edits stand.
void FanPage::ShowFanState() {
  CFanCurveGraph* graph = Current();
  if (!graph) return;
  Node(kFanOffToggle).SetValue(uint64_t{graph->fan_off()});
  SetFanOffControls(graph->curves().fan_off_capable != 0, graph->profile());
  SetUndoApplyGreyed(!HasUnappliedEdits());
}

// Only edits mark the graph. Its points can differ from the chart copy without one: a stored point
// below the first point's duty is lifted to it when the points are placed.
bool FanPage::HasUnappliedEdits() const {
  const CFanCurveGraph* graph = Current();
  // Answers without comparing curves unless the fan is in Manual and has been edited.
  if (!graph || graph->profile() != FanProfile::kManual || !graph->modified()) return false;
  // The modified mark alone is not enough: a point dragged away and back leaves it set, yet curve
  // and flag then equal the copy and there is nothing to apply.
  return IsManualCurveModified() || graph->fan_off() != (graph->curves().fan_off != 0);
}

void FanPage::ShowControlTypeSwitch() {
  CFanCurveGraph* graph = Current();
  if (!graph) return;
  MenuNode& drive = Node(kDriveSwitch);
  // A fan with any other control type has nothing to switch between, so both the switch and its
  // label are hidden.
  const bool has_choice =
      graph->control_type() == FanControlType::kDc || graph->control_type() == FanControlType::kPwm;
  drive.SetShown(has_choice);
  Node(kDriveLabel).SetShown(has_choice);
  drive.SetValue(uint64_t{graph->control_type() == FanControlType::kDc});
  ApplyTreeChanges(tree_.get());
}

void FanPage::FocusProfileButton(FanProfile profile) {
  for (const ProfileButton& button : kProfileButtons) {
    if (button.profile != profile) continue;
    // Pending changes reach the widgets before the focus moves, so that it lands on a button in
    // its current state.
    ApplyTreeChanges(tree_.get());
    MenuNode& node = Node(button.id);
    if (node.widget()) FocusNode(node);
  }
}

// Expects a curve already in chart pixels, where temperature holds x and duty holds y. It moves
// the live views and leaves the nodes' attributes alone, so a point without a view is skipped.
void FanPage::SetPoints(const FanCurve& chart) {
  MenuNode* graph = CurrentGraphNode();
  if (!graph) return;
  for (size_t k = 0; k < kPointCount; ++k) {
    MenuNode* point = graph->FindNodeById(static_cast<ItemId>(kFirstPoint + k));
    if (point && point->view())
      point->view()->SetPosition(
          {static_cast<int32_t>(chart.temperature[k]), static_cast<int32_t>(chart.duty[k])});
  }
}

void FanPage::ApplyCurrentGraph() {
  CFanCurveGraph* graph = Current();
  if (!graph) return;
  // Taken from where the points are now, whatever the profile, so a caller that wants another
  // curve applied must move the points first.
  const FanCurve curve = ChartToFanCurve(graph->ReadPointPositions());
  graph->view().MarkDirty();
  utilities::ApplyFanCurve(graph->fan_id(), graph->profile(), curve, graph->control_type(),
                           graph->fan_off());
  // However the page was opened, easy mode's chart shows the processor fan's curve as applied.
  MarkEasyModeFanChartStale();
}

// Both curves pass through the same conversion, so equal pixels give equal results. A degree is
// about 5 pixels wide (495 / 100), so a very small drag can round to the same curve and count as
// no change.
bool FanPage::IsManualCurveModified() const {
  const CFanCurveGraph* graph = Current();
  if (!graph) return false;
  const FanCurve saved = ChartToFanCurve(graph->curves().manual);
  const FanCurve live = ChartToFanCurve(graph->ReadPointPositions());
  // Compares raw bytes, so padding added to FanCurve could make equal curves look different.
  return std::memcmp(&saved, &live, sizeof(FanCurve)) != 0;
}

// A fan that cannot be stopped has the toggle and its label hidden; one that can shows them, but
// greyed outside Manual.
void FanPage::SetFanOffControls(bool capable, FanProfile profile) {
  for (ItemId id : {kFanOffToggle, kFanOffLabel}) {
    MenuNode& node = Node(id);
    node.SetShown(capable);
    if (capable)
      node.SetState(profile == FanProfile::kManual ? ControlState::kNormal : ControlState::kGreyed);
  }
  ApplyTreeChanges(tree_.get());
}

void FanPage::SetUndoApplyGreyed(bool greyed) {
  for (ItemId id : {kUndoButton, kApplyButton}) {
    MenuNode& node = Node(id);
    node.SetState(greyed ? ControlState::kGreyed : ControlState::kNormal);
    // A greyed button also gives up the focus, so callers that leave the user on Undo or Apply
    // move the focus away first.
    node.item().takes_focus = !greyed;
    node.RaiseRefresh(Refresh::kData);
  }
  ApplyTreeChanges(tree_.get());
}

void FanPage::ShowPageImage(bool normal) {
  Node(kChartBackground).SetShown(normal);
  Node(kGreyedChartBackground).SetShown(!normal);
  ApplyTreeChanges(tree_.get());
}

// Takes effect at once, without the Apply button. For Manual the points are moved before the end
// of the method, because ApplyCurrentGraph reads the curve from their positions.
void FanPage::SelectFanProfile(FanProfile profile) {
  CFanCurveGraph* graph = Current();
  if (!graph) return;
  if (profile == FanProfile::kManual) {
    // Comes before Fans().Active is read, as in SwitchFanControlType, so that the curve is taken
    // from the slot this call leaves active.
    utilities::SelectFanControlType(graph->fan_id(), ToUnderlying(graph->control_type()));
    FanCurve chart = Fans().Active(current_).manual;
    FanCurveToChart(chart, kChartWidth, kChartHeight);
    SetPoints(chart);
  }
  // Must precede ApplyCurrentGraph, which passes on the graph's profile rather than the argument.
  graph->SetProfile(profile);
  ApplyTreeChanges(tree_.get());
  Node(kFanOffToggle).SetValue(uint64_t{graph->fan_off()});
  SetFanOffControls(graph->curves().fan_off_capable != 0, profile);
  const bool edited =
      profile == FanProfile::kManual && graph->modified() && IsManualCurveModified();
  SetUndoApplyGreyed(!edited);
  ApplyCurrentGraph();
}

void FanPage::SwitchFanControlType(bool dc) {
  CFanCurveGraph* graph = Current();
  if (!graph) return;
  // A fan on DC drive cannot be stopped.
  if (dc) graph->SetFanOff(false);
  const FanControlType type = dc ? FanControlType::kDc : FanControlType::kPwm;
  utilities::SelectFanControlType(graph->fan_id(), ToUnderlying(type));
  graph->SetControlType(type);
  // Read after the new type is selected. The flag and the type are then overwritten from the
  // graph, because the stored slot may not have this switch's values yet.
  FanCurveSet chart = ChartOfActiveSlot(current_);
  chart.fan_off = graph->fan_off() ? 1 : 0;
  chart.control_type = type;
  const FanProfile profile = graph->profile();
  graph->SetCurves(chart);
  // Needs the new curves in the graph first, as it moves the points to the saved Manual curve.
  graph->RestoreManualPoints();
  graph->view().MarkDirty();
  Node(kDriveSwitch).SetValue(uint64_t{dc});
  SetFanOffControls(chart.fan_off_capable != 0, profile);
  // Shares the Apply button's path, so the new drive is applied without a further press and Undo
  // and Apply end up greyed.
  ApplyFanCurveButton();
}

void FanPage::ToggleFanOff() {
  CFanCurveGraph* graph = Current();
  if (!graph) return;
  // Changes the graph alone; the fan settings learn of it at the next ApplyCurrentGraph.
  graph->SetFanOff(!graph->fan_off());
  Node(kFanOffToggle).SetValue(uint64_t{graph->fan_off()});
  // Without the mark HasUnappliedEdits would report no edit, and Undo and Apply would be greyed
  // when the user went to another fan and came back.
  graph->MarkModified();
  SetUndoApplyGreyed(false);
  graph->view().MarkDirty();
}

void FanPage::ApplyFanCurveButton() {
  CFanCurveGraph* graph = Current();
  if (!graph) return;
  // The snapshot makes the graph's saved curve and flag equal to what is about to be applied. That
  // is the state a later Undo returns to and HasUnappliedEdits compares with.
  if (graph->profile() == FanProfile::kManual) graph->SnapshotManualPoints();
  ApplyCurrentGraph();
  // The focus leaves the Apply button before the next call greys it and stops it taking focus.
  FocusProfileButton(graph->profile());
  SetUndoApplyGreyed(true);
}

// Touches the graph and the page but not the fan settings, since the edits being dropped were not
// applied.
void FanPage::UndoFanCurve() {
  CFanCurveGraph* graph = Current();
  if (!graph) return;
  // The fan-off flag is an edit like the points: it goes back to what was applied last.
  graph->SetFanOff(graph->curves().fan_off != 0);
  Node(kFanOffToggle).SetValue(uint64_t{graph->fan_off()});
  graph->RestoreManualPoints();
  graph->view().MarkDirty();
  FocusProfileButton(graph->profile());
  SetUndoApplyGreyed(true);
}

// Run when a graph commits. It can grey the buttons as well as enable them, for instance when a
// point is dragged back to where it was.
void FanPage::FanGraphChanged() { SetUndoApplyGreyed(!HasUnappliedEdits()); }

void FanPage::OptimizeAllFans() {
  // Static because an installed protocol keeps the pointer after this function has returned.
  static constexpr uint8_t kNothing = 0;
  // A failed request does not end the method: the settings are still loaded again and shown.
  if (auto request = uefi::Installation::Make(kFanCalibrateRequestGuid, &kNothing))
    calibration_requests_.push_back(*std::move(request));
  IgnoreError(utilities::LoadAerixFanSettings());
  MarkEasyModeFanChartStale();
  ShowMenuTree(tree_.get());
  for (size_t fan = 0; fan < FanCount(); ++fan) {
    CFanCurveGraph* graph = FindFanGraph(fan);
    if (!graph) continue;
    const FanCurveSet chart = ChartOfActiveSlot(fan);
    // Curves and profile go in before the points are restored: RestoreManualPoints acts in Manual
    // and reads the saved curve, so the other order would use the old ones.
    graph->SetCurves(chart);
    graph->SetProfile(chart.profile);
    graph->RestoreManualPoints();
    graph->view().MarkDirty();
  }
  // The loop renewed every graph, but the buttons and switches belong to the fan shown, so they
  // are brought up to date once, at the end.
  if (CFanCurveGraph* graph = Current()) FocusProfileButton(graph->profile());
  ShowControlTypeSwitch();
  ShowFanState();
}

// Applies nothing, so edits still waiting for Apply are lost when the next Open builds the page
// afresh.
void FanPage::ExitFanPage() {
  // The page underneath may show values that were changed here, so they are refreshed before it
  // appears again.
  RefreshTreeValues(Menus().current_tree.get());
  ShowCurrentTree();
}

FanPage& Page() { return Session<FanPage>(); }

}  // namespace

void OpenFanPage() {
  // Opening again would rebuild the tree under the user and drop unapplied edits, so a second
  // request is ignored.
  if (Page().IsOpen()) return;
  Page().Open();
}

void FanPageHotKey() {
  // The key works from the advanced and easy mode screens; anywhere else it does nothing.
  if (IsShown(AdvancedModeTree()) || IsEasyModeShown()) OpenFanPage();
}

}  // namespace vorn::frontend
