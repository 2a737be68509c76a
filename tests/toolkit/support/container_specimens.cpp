/*
 * Builds small sample screens from the toolkit's containers and returns them as specimens: a name,
 * a function that makes the control under a given parent, and a pose for the finished control. The
 * poses pick controls by their position among the focusable ones that ControlsIn returns. Adding,
 * removing or reordering such controls in a maker therefore shifts what the numbers in its pose
 * refer to, and the two have to be changed together.
 */
#include "tests/toolkit/support/specimens.h"
#include "toolkit/containers/collapsible_panel.h"
#include "toolkit/containers/drag_containers.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/switch.h"
#include "toolkit/editors/drop_down.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/editors.h"

namespace vorn::test {
namespace {

using namespace toolkit;
using enum AttributeId;
using Titles = std::initializer_list<std::u16string_view>;

constexpr Attribute kTakesFocus[] = {{kFocusable, true}};

constexpr auto Width(int32_t width) { return Attributes({{kWidth, width}}); }

void AddButtons(CContainer& container, AttributeList look, AttributeList more, Titles titles) {
  for (const std::u16string_view title : titles) {
    WithText(MakeControl<CButton>(container.content(), {look, more}), title);
  }
}

// Gives the focus to one of the focusable controls in the container, and the pointer to another.
auto Pose(size_t focused, std::optional<size_t> hovered = {}) {
  // Both numbers count the controls left after the ones that cannot take focus are erased, so a
  // plain label does not use up a position. They are captured by copy because the lambda runs long
  // after Pose has returned. A number past the end makes at() throw instead of reading outside the
  // vector.
  return [=](CControl& container) {
    std::vector<CControl*> items = ControlsIn(container.view());
    std::erase_if(items, [](CControl* item) { return !item->view().IsFocusable(); });
    App().SetFocus(&items.at(focused)->view());
    if (hovered) items.at(*hovered)->view().OnHover({});
  };
}

void AddSwitch(CComboList& row, bool on) {
  constexpr Attribute kTexts[] = {{kSwitchTexts, SwitchTexts::kOnOff}};
  MakeControl<CSwitch>(row.content(), {theme::kSwitch, kTakesFocus, kTexts}).SetValue(uint64_t{on});
}

void AddDropDown(CComboList& row) {
  // The drop-down takes the width of a switch, so the one prompt width worked out in
  // MakeSettingsList fits both kinds of row.
  auto& choice = MakeControl<CDropDown>(
      row.content(), {theme::kDropDown, kTakesFocus, Width(theme::kSwitchWidth)});
  choice.BindData(OneOfList{{u"Auto", u"Always", u"Once", u"Never"}});
  choice.SetValue(uint64_t{0});
}

CControl& MakeSettingsList(CView& parent) {
  constexpr int32_t kListWidth = 440;
  constexpr int32_t kRowWidth = kListWidth - theme::kScrollBarRoom;
  constexpr int32_t kPromptWidth =
      kRowWidth - theme::kSwitchWidth - 2 * theme::kTextPadding - theme::kGrid;
  // The height is that of four setting rows while eight are added, so the content is taller than
  // the list.
  auto& list = MakeControl<CVerticalListContainer>(
      parent, {theme::kList, theme::Size(kListWidth, 4 * theme::kSettingRowHeight)});
  uint64_t count = 0;
  for (const auto* prompt : {u"Fast Boot", u"Network Stack", u"Wake on LAN", u"Secure Boot",
                             u"Keep the USB ports powered while the computer is switched off",
                             u"Boot Logo", u"Num Lock", u"Onboard Audio"}) {
    auto& row = MakeControl<CComboList>(list.content(), {theme::kRow, Width(kRowWidth)});
    auto& label = MakeControl<CLabel>(row.content(), {Width(kPromptWidth), theme::kRowPrompt});
    WithText(label, prompt);
    // The count is raised before it is tested, so it starts at 1. Rows 4 and 8 get a drop-down; of
    // the others, 2 and 6 get a switch that is on, and 1, 3, 5 and 7 one that is off.
    if (++count % 4 == 0) {
      AddDropDown(row);
    } else {
      AddSwitch(row, count % 2 == 0);
    }
    // The third row is greyed part by part, the prompt as well as the switch, so this has to come
    // after both were added.
    if (count == 3) {
      for (CControl* part : ControlsIn(row.view())) part->SetState(ControlState::kGreyed);
    }
  }
  return list;
}

CControl& MakeSetupFrame(CView& parent) {
  auto& frame =
      MakeControl<CVornSetupPageContainer>(parent, {theme::kScreen, theme::Size(400, 210)});
  auto& tabs = MakeControl<CHorizontalListContainer>(
      frame.view(), {theme::kTabBar, Bounds(8, 8, 384, theme::kRowHeight)});
  // Four tabs of 93 take 372 of the bar's 384 and leave 12 for the gaps between them.
  AddButtons(tabs, theme::kFlatButton, Width(93), {u"Main", u"Advanced", u"Boot", u"Exit"});
  // The page ends at 52 + 150 = 202, which leaves the same margin of 8 below it as at its sides.
  // The list inside is placed relative to the page and is 16 smaller each way.
  auto& page = MakeControl<CPageContainer>(frame.view(), {theme::kCard, Bounds(8, 52, 384, 150)});
  auto& list =
      MakeControl<CVerticalListContainer>(page.view(), {theme::kList, Bounds(8, 8, 368, 134)});
  AddButtons(list, theme::kSubmenuButton, Width(368),
             {u"CPU Configuration", u"Storage", u"Onboard Devices"});
  return frame;
}

CControl& MakeDialog(CView& parent) {
  auto& root = MakeControl<CSlidingPage>(parent, {theme::kDialogScreen, theme::Size(400, 210)});
  auto& card =
      MakeControl<CPageContainer>(root.view(), {theme::kDialogCard, Bounds(32, 24, 336, 162)});
  WithText(MakeControl<CLabel>(card.view(), {theme::kHeading, Bounds(24, 20, 288, 0)}),
           u"Save and Exit");
  WithText(MakeControl<CLabel>(card.view(), {theme::kSecondaryLabel, Bounds(24, 52, 288, 0)}),
           u"Save the changes and restart?");
  auto& buttons = MakeControl<CComboList>(
      card.view(), {Bounds(0, 102, 322, theme::kPushButtonHeight),
                    Attributes({{kRowMode, RowMode::kArrowsFromBottomRight}})});
  AddButtons(buttons, theme::kButton, {}, {u"Cancel"});
  AddButtons(buttons, theme::kPrimaryButton, {}, {u"Ok"});
  return root;
}

CControl& MakeTree(CView& parent) {
  constexpr int32_t kTreeWidth = 280;
  // Without the explicit reference in the return type, the lambda would return the node by value.
  // A node is itself a container, so the result can be passed back as `above` to nest the next
  // level.
  const auto add = [](CContainer& above, AttributeList look, std::u16string_view title) -> auto& {
    return WithText(
        MakeControl<CTreeNodeContainer>(above.content(), {look, kTakesFocus, Width(kTreeWidth)}),
        title);
  };
  auto& list =
      MakeControl<CVerticalListContainer>(parent, {theme::kTreeList, theme::Size(kTreeWidth, 192)});
  auto& cpu = add(list, theme::kTreeBranch, u"CPU Configuration");
  add(cpu, theme::kTreeLeaf, u"Active Cores");
  auto& power = add(cpu, theme::kTreeBranch, u"Power Management");
  add(power, theme::kTreeLeaf, u"Turbo Mode");
  add(power, theme::kTreeLeaf, u"Sleep States");
  // No reference to this branch is kept, and unlike the two expanded below it is left as it was
  // made.
  add(add(list, theme::kTreeBranch, u"Storage"), theme::kTreeLeaf, u"SATA Mode");
  add(list, theme::kTreeLeaf, u"Fast Boot");
  cpu.Expand();
  power.Expand();
  return list;
}

CControl& MakeStack(CView& parent) {
  auto& stack = MakeControl<CStackContainer>(parent, {theme::kColumnStack, theme::Size(260, 192)});
  AddButtons(stack, theme::kDraggedItem, Width(260),
             {u"Internal SSD (512 GB)", u"USB Drive (32 GB)", u"Optical Drive", u"Network"});
  // The order has one entry for each of the four buttons added above, so a new title needs a new
  // number here.
  stack.SetValue(ItemOrder{0, 1, 2, 3});
  return stack;
}

CControl& MakeFlow(CView& parent) {
  auto& flow =
      MakeControl<CFlowContainer>(parent, {theme::kFlow, theme::kCard, theme::Size(264, 140)});
  // Two buttons of 120 take 240 of the 264, and a third would need 360, so five buttons cannot
  // stand in fewer than three rows.
  AddButtons(flow, theme::kDraggedItem, Width(120),
             {u"Fans", u"Memory", u"Storage", u"Boot", u"Clock"});
  return flow;
}

CControl& MakeSidePanel(CView& parent) {
  auto& panel = MakeControl<CCollapsiblePanel>(parent, {theme::kSidePanel, theme::Size(176, 132)});
  AddButtons(panel, theme::kRowButton, Attributes({{kX, theme::kGrid}, {kWidth, 160}}),
             {u"Favorites", u"Search", u"Last Modified"});
  return panel;
}

}  // namespace

std::vector<Specimen> ContainerSpecimens() {
  const auto posed = [](std::u16string_view name, auto make, auto pose) {
    return Specimen{.name = name, .make = make, .has_looks = false, .pose = pose};
  };
  return {
      posed(u"List of rows", MakeSettingsList, Pose(0, 1)),
      posed(u"Tabs and a page", MakeSetupFrame,
            [](CControl& frame) {
              // The focus visits a tab first and then moves on into the page, so the tab bar has
              // had a focused button before it loses the focus. Swapping the two calls would leave
              // the focus on the tab.
              Pose(1)(frame);
              Pose(5, 2)(frame);
            }),
      posed(u"Dialog", MakeDialog, Pose(1)),
      posed(u"Tree", MakeTree, Pose(1, 4)),
      posed(u"Stack", MakeStack, Pose(0, 2)),
      posed(u"Flow", MakeFlow, Pose(0, 3)),
      posed(u"Side panel", MakeSidePanel,
            [](CControl& panel) {
              // Width minus one is the last column that still lies inside the panel. The panel
              // itself gets the pointer before one of its buttons does.
              panel.view().OnHover({.x = panel.view().GetWidth() - 1});
              Pose(0, 2)(panel);
            }),
  };
}

}  // namespace vorn::test
