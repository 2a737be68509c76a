// The control base, attributes, labels, buttons and switches.

#include "tests/toolkit/support/themed_test.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/option_item.h"
#include "toolkit/controls/switch.h"
#include "toolkit/controls/value_button.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/theme/controls.h"

namespace vorn::toolkit {
namespace {

using namespace std::chrono_literals;
using enum AttributeId;
using test::Art;
using test::MakeControl;
using test::WithText;
using Messages = std::vector<ViewMessage>;
namespace art = theme::art;

constexpr Position kAway = {900, 700};

// Yields the bitmap itself, so the tests tell cursors apart by comparing pointers with Art() and
// not by their pixels.
const graphics::Bitmap* Cursor() {
  return CRenderManager::GetInstance().GetCursorView()->GetImage();
}

// Stands where a container would.
class Listener : public CElement {
 public:
  // The size matters to the option item test, where a child without attributes takes its width of
  // 400 from here.
  explicit Listener(CView& parent) : CElement(parent) { view().SetSize(400, 400); }

  void OnMessage(ViewMessage message) override { messages_.push_back(message); }
  // Empties the record, so a check sees just what has arrived since the one before.
  Messages Take() { return std::exchange(messages_, {}); }

 private:
  Messages messages_;
};

class ControlTest : public test::ThemedTest {
 protected:
  // The extra attributes come last in the list and so win over those of the theme and the
  // position.
  CButton& AddButton(int32_t y, AttributeList more = {}) {
    return WithText(Add<CButton>({theme::kButton, Attributes({{kX, 20}, {kY, y}}), more}), u"Ok");
  }
};

// Positions, sizes and the text size are scaled, while the spacing and the image id pass through
// as 7 and 9. The x of -10 tells the rounding: -12.5 becomes -12, where rounding down would give
// -13. The text size follows the vertical scale, 15 * 2 = 30.
TEST_F(ControlTest, LengthsAreScaledAlongTheirAxisAndTowardZero) {
  Shared().layout_scale_x = 1.25F;
  Shared().layout_scale_y = 2;
  const auto scaled =
      ScaleAttributes({Bounds(-10, 3, 10, 5),
                       Attributes({{kTextSize, 15}, {kLayoutSpacing, 7}, {kHoverImage, 9}})});
  std::vector<int32_t> numbers;
  for (const Attribute& attribute : scaled) numbers.push_back(attribute.AsInt());
  EXPECT_EQ(numbers, (std::vector{-12, 6, 12, 10, 30, 7, 9}));
}

TEST_F(ControlTest, ALaterAttributeWinsAndFilesLastForOneList) {
  auto& control = MakeControl<CControl>(desktop(), {Attributes({{kX, 1},
                                                                {kX, 2},
                                                                {kFont, kGuiImageSet},
                                                                {kHoverFile, kGuiImageSet},
                                                                {kNormalImage, art::kSpinUp},
                                                                {kFocusedImage, 0}})});
  EXPECT_EQ(control.view().GetImage(), Art(art::kSpinUp));
  EXPECT_TRUE(control.style().font && control.style().face.hover.IsGiven());

  // Even an empty list drops the font and the hover file of the list before. The image id and the
  // position stay, because those last until something replaces them.
  control.ApplyAttributes({});
  EXPECT_FALSE(control.style().font || control.style().face.hover.IsGiven());
  EXPECT_EQ(control.style().face.normal.id, art::kSpinUp);
  EXPECT_EQ(control.view().GetX(), 2);
}

// The border turns from white to the colour of the focus. Greyed brings no border colour of its
// own, so that one remains after the change of state.
TEST_F(ControlTest, AStateWithoutAColourKeepsTheOneBefore) {
  auto& button = Add<CButton>({Bounds(0, 0, 50, 50)});
  EXPECT_EQ(button.frame().border, 0xFFFFFFFF);
  App().SetFocus(&button.view());
  button.SetState(ControlState::kGreyed);
  EXPECT_EQ(button.frame().border, 0xFFF2B700);
  EXPECT_EQ(button.frame().fill, 0x0CFFFFFFU);
}

TEST_F(ControlTest, AButtonsTitleStaysCentredWhenItIsGivenNewColours) {
  CButton& button = AddButton(0, Attributes({{kWidth, 224}, {kHeight, 64}}));
  const CView& title = button.text_element().view();
  const Position before = title.GetPosition();
  // A centred title starts at (224 - width) / 2, which is beyond 56 just when the title is
  // narrower than 112. The check on the width at the end is the same condition seen from the other
  // side.
  EXPECT_GT(before.x, 224 / 4);
  button.ApplyAttributes(theme::kPrimaryColors);
  EXPECT_EQ(title.GetPosition(), before);
  EXPECT_LT(title.GetWidth(), 224 / 2);
}

// The size follows the text and the text is laid out inside the size, so margins added anew in
// every pass would make the label grow without end. The limits are loose and just show that it
// came to rest.
TEST_F(ControlTest, AControlThatFollowsItsContentSettlesDespiteMargins) {
  auto& label = Add<CLabel>({Attributes(
      {{kWidth, 200}, {kAutoHeight, true}, {kAutoWidth, true}, {kMarginX, 8}, {kMarginY, 8}})});
  WithText(label, u"Text");
  EXPECT_LT(label.view().GetHeight(), 60);
  EXPECT_LT(label.view().GetWidth(), 250);
}

// OnKey() returns whether the key was used. Enter, Escape and plus are refused and leave no
// message; the navigation keys are passed to the parent as messages.
TEST_F(ControlTest, NavigationKeysAndThePointerBecomeMessages) {
  auto& above = Create<Listener>(desktop());
  auto& control = MakeControl<CControl>(above.view(), {Bounds(10, 10, 50, 50)});
  for (const KeyAction action : {KeyAction::kEnter, KeyAction::kEscape, KeyAction::kPlus}) {
    EXPECT_FALSE(control.OnKey(action));
  }
  for (const KeyAction action : {KeyAction::kLeft, KeyAction::kTab, KeyAction::kEnd}) {
    EXPECT_TRUE(control.OnKey(action));
  }
  EXPECT_EQ(above.Take(), (Messages{ViewMessage::kLeft, ViewMessage::kTab, ViewMessage::kEnd}));

  // The second point is still inside the control, so it must not cause a second message.
  for (const Position at : {Position{20, 20}, Position{21, 21}, kAway}) MovePointer(at);
  EXPECT_EQ(above.Take(), (Messages{ViewMessage::kPointerEntered, ViewMessage::kPointerLeft}));
}

TEST_F(ControlTest, TheCursorIsAHandOnlyOverWhatCanBeClicked) {
  // Each entry takes away one thing that a click needs: the owner, the callback, the ability to
  // take the focus, the enabled state, or the place among the views.
  const std::function<void(CControl&)> kSpoilers[] = {
      [](CControl& control) { control.SetOwner(nullptr); },
      [](CControl& control) { control.SetCallback(nullptr); },
      [](CControl& control) { control.SetFocusable(false); },
      [](CControl& control) { control.SetState(ControlState::kGreyed); },
      [](CControl& control) { control.view().Remove(); }};
  // A new button 50 further down for each case keeps the pointer clear of the ones already
  // changed.
  for (int32_t y = 0; const auto& spoil : kSpoilers) {
    CButton& button = AddButton(y += 50);
    // Worked out before the change, because the last case removes the view and its place cannot be
    // asked for afterwards.
    const Position center = CenterOf(button.view());
    MovePointer(center);
    EXPECT_EQ(Cursor(), Art(art::kHandCursor)) << y;
    spoil(button);
    // The pointer leaves and comes back, so that the cursor is chosen anew for the changed button.
    MovePointer(kAway);
    EXPECT_EQ(Cursor(), Art(art::kArrowCursor)) << y;
    MovePointer(center);
    EXPECT_EQ(Cursor(), Art(art::kArrowCursor)) << y;
  }
}

TEST_F(ControlTest, AGreyedButtonIsSeenButSkippedAndDeaf) {
  CButton& first = AddButton(0);
  CButton& greyed = AddButton(50);
  CButton& last = AddButton(100);
  greyed.SetState(ControlState::kGreyed);
  greyed.RegisterFocus();
  App().SetFocus(&first.view());
  // Throws away what the setup and the focus have reported, so that the later check sees the click
  // alone.
  TakeEvents();

  // The point lies inside the greyed button, which starts at x 20 and y 50. Once the button is
  // hidden, the panel behind it shows there.
  EXPECT_EQ(PixelAt({30, 60}), theme::kDisabledSurface);
  EXPECT_EQ(App().FindFocusable(FocusSearch::kNextEnabled), &last.view());
  EXPECT_EQ(CView::NextFocusable(&greyed.view()), &last.view());
  Click(greyed.view());
  EXPECT_EQ(TakeEvents(), Events{});

  greyed.SetState(ControlState::kHidden);
  EXPECT_EQ(PixelAt({30, 60}), theme::kPanel);
}

TEST_F(ControlTest, ScrollingBringsAnItemToAnEdge) {
  auto& control = Add<CControl>({Bounds(0, 100, 200, 300)});
  CView& content = AddBox(control.inner_frame(), {0, 0}, 200, 1000, 0);
  const CView& item = AddBox(content, {0, 500}, 200, 40, 0);
  // The item ends at 540 and has to stop 4 above the lower edge of the 300 high window: 300 - 540
  // - 4 = -244. After 50 ms the content is still on its way.
  control.AnimateScrollTo(content, item, control.view(), 4, ScrollAxis::kVertical,
                          ScrollEdge::kEnd);
  Advance(50ms);
  EXPECT_GT(content.GetY(), -100);
  Advance(100ms);
  EXPECT_EQ(content.GetY(), -244);

  control.AnimateScrollTo(content, item, control.view(), 0, ScrollAxis::kVertical,
                          ScrollEdge::kEnd);
  // The direct scroll has to cancel the animation begun just before. Otherwise the content would
  // drift from 4 - 500 = -496 towards -240 during the next 150 ms.
  control.ScrollTo(content, item, control.view(), 4, ScrollEdge::kStart);
  Advance(150ms);
  EXPECT_EQ(content.GetY(), -496);
}

TEST_F(ControlTest, ALabelKeepsItsHeightUntilItsTextNeedsMore) {
  // The fixed height is a least height: one line keeps 40, three lines need 3 * 24 + 4 = 76, and a
  // shorter text brings it back to 40. An empty text is the exception and takes no height at all.
  auto& label = Add<CLabel>({Attributes({{kWidth, 300}, {kAutoHeight, true}, {kFixedHeight, 40}})});
  EXPECT_EQ(WithText(label, u"One").view().GetHeight(), 40);
  EXPECT_EQ(WithText(label, u"One\nTwo\nThree").view().GetHeight(), 3 * 24 + 4);
  EXPECT_EQ(WithText(label, u"One").view().GetHeight(), 40);
  EXPECT_EQ(WithText(label, u"").view().GetHeight(), 0);
}

TEST_F(ControlTest, AnEmptyValueLeavesATextThatCanStillBeDrawn) {
  auto& label = WithText(Add<CLabel>({Bounds(0, 0, 200, 40)}), u"Long enough to be on the heap");
  auto& button = AddButton(100);
  const auto before = ScreenPixels();
  WithText(label, u"");
  button.SetValue({});
  // Without this nothing might be drawn again, and equal pixels would prove nothing. The old text
  // has to stay drawable after its value is gone, so both screens must match.
  label.text_element().view().MarkDirty();
  button.text_element().view().MarkDirty();
  EXPECT_TRUE(ScreenPixels() == before);
}

TEST_F(ControlTest, ALabelReportsClicksUnlessGreyed) {
  auto& label = WithText(Add<CLabel>({Bounds(0, 0, 200, 40)}), u"Prompt");
  Click(label.view());
  EXPECT_EQ(TakeEvents(), Events{"32"});
  label.SetState(ControlState::kGreyed);
  Click(label.view());
  EXPECT_EQ(TakeEvents(), Events{});
}

// The plain item ignores the focus: no message goes up and the shared state records no focused
// view.
TEST_F(ControlTest, OnlyAClickableOptionItemTakesPartInTheFocus) {
  auto& above = Create<Listener>(desktop());
  Create<COptionItem>(above.view(), 100).view().FocusIn();
  EXPECT_EQ(above.Take(), Messages{});
  EXPECT_FALSE(Shared().last_focused_view);

  auto& item = MakeControl<CClickableOptionItem>(above.view(), {});
  Watch(item);
  EXPECT_EQ(item.view().GetWidth(), 400);
  item.view().FocusIn();
  // Tab is refused here instead of being passed up as a message, so the parent hears of the focus
  // alone.
  EXPECT_FALSE(item.OnKey(KeyAction::kTab));
  EXPECT_TRUE(item.OnKey(KeyAction::kEnter));
  EXPECT_EQ(above.Take(), Messages{ViewMessage::kFocusGained});
  EXPECT_EQ(TakeEvents(), Events{"9"});
}

TEST_F(ControlTest, AButtonSaysThatThePointerLeftBeforeItActsAndWhenItLosesTheFocus) {
  CButton& button = AddButton(0, Attributes({{kReportPointer, true}}));
  CButton& other = AddButton(50);
  // Keeps this button silent, so that the events below come from the other one.
  other.SetCallback(nullptr);
  App().SetFocus(&other.view());

  Click(button.view());
  EXPECT_EQ(TakeEvents(), (Events{"28:0", "26:1", "29:1", "9"}));
  App().SetFocus(&other.view());
  // The focus goes while the pointer still rests on the button, yet 29:1 comes again, as it did
  // before the button acted.
  EXPECT_EQ(TakeEvents(), (Events{"29:1", "27:0"}));
}

TEST_F(ControlTest, WhenAButtonActs) {
  CButton& tab = AddButton(0, Attributes({{kActivateOnFocus, true}}));
  App().SetFocus(&tab.view());
  EXPECT_EQ(TakeEvents(), Events{"9"});
  // The button has acted on getting the focus, so a click on it while focused must not make it act
  // twice.
  Click(tab.view());
  EXPECT_EQ(TakeEvents(), Events{});

  for (const bool anyway : {false, true}) {
    CButton& button = AddButton(50, Attributes({{kActivateWhenUnfocusable, anyway}}));
    button.SetFocusable(false);
    button.Activate();
    EXPECT_EQ(TakeEvents(), anyway ? Events{"9"} : Events{});
  }
}

TEST_F(ControlTest, AButtonOutlivesTheCallbackThatRemovesIt) {
  CButton& button = AddButton(0, Attributes({{kReportPointer, true}}));
  const Weak<CView> view = &button.view();
  App().SetFocus(view.get());
  int calls = 0;
  // Set after the focus is given, so that reports about the focus neither count nor remove the
  // view. After the first call the button must send nothing more, although pointer reports are on.
  button.SetCallback([&](ControlOwner*, ControlEvent&) {
    ++calls;
    view->Remove();
  });
  button.Activate();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(view);
  EXPECT_FALSE(Shared().last_focused_view);
}

TEST_F(ControlTest, AButtonArrangesItsIconAndTitle) {
  const auto make = [this](IconMode mode) -> CButton& {
    return WithText(Add<CButton>({Attributes({{kHeight, 40},
                                              {kTitleWidth, 160},
                                              {kIconSize, 20},
                                              {kIconImage, art::kSubmenuArrow},
                                              {kIconMode, mode}})}),
                    u"Title");
  };
  const CButton& left = make(IconMode::kLeft);
  // The icon is centred in the height, (40 - 20) / 2 = 10, and the title follows at 2 + 20 + 3 =
  // 25.
  EXPECT_EQ(left.icon_view().GetPosition(), (Position{2, 10}));
  EXPECT_EQ(left.title_view().GetX(), 25);

  const CButton& right = make(IconMode::kRight);
  EXPECT_EQ(right.title_view().GetX(), 2);
  // The icon follows the text itself, at 2 + its width + 3, and not the title's full width of 160.
  EXPECT_EQ(right.icon_view().GetX(), right.text_element().view().GetWidth() + 5);

  const CButton& above = make(IconMode::kAbove);
  // Above the title the icon is centred over its width, (160 - 20) / 2 = 70. The height then comes
  // from icon and text and replaces the given 40.
  EXPECT_EQ(above.icon_view().GetPosition(), (Position{70, 0}));
  EXPECT_EQ(above.title_view().GetY(), 20);
  EXPECT_EQ(above.view().GetHeight(), 20 + above.text_element().view().GetHeight());
}

TEST_F(ControlTest, AValueButtonIsOpenedAndRemovedButNotEntered) {
  auto& entry = WithText(Add<CValueButton>({theme::kValueButton, Bounds(0, 0, 200, 36)}), u"Entry");
  App().SetFocus(&entry.view());
  Click(Position{100, 18});
  PressKey(KeyAction::kEnter);
  EXPECT_EQ(TakeEvents(), Events{});
  EXPECT_EQ(entry.indicator_view().GetImage(), Art(art::kRemoveIndicator));

  PressKey(KeyRecord{.scan_code = SCAN_F4});
  // A press of the middle button, released by the next report. It has the same effect as F4.
  ReportPointer({.position = {100, 18}, .middle = true});
  ReportPointer({.position = {100, 18}});
  EXPECT_EQ(TakeEvents(), (Events{"9:3", "9:3"}));

  PressKey(KeyRecord{.scan_code = SCAN_DELETE});
  // x 190 hits the indicator at the right end of the 200 wide entry, which does the same as
  // Delete; x 100 did nothing.
  Click(Position{190, 18});
  EXPECT_EQ(TakeEvents(), (Events{"9:0", "9:0"}));
  EXPECT_EQ(entry.indicator_view().GetImage(), Art(art::kRemoveIndicatorHover));
  MovePointer(kAway);
  EXPECT_FALSE(entry.indicator_view().IsImageOn());
}

TEST_F(ControlTest, ASwitchOnlyAsksToBeMoved) {
  auto& toggle = Add<CSwitch>({theme::kSwitch});
  const CView& track = *toggle.GetContentView();
  toggle.SetValue(uint64_t{1});
  App().SetFocus(&toggle.view());
  // The switch is on and this is its side for on, so there is nothing to ask for.
  Click(Position{20, 15});
  EXPECT_EQ(TakeEvents(), Events{"28:0"});

  Click(Position{90, 15});
  MovePointer(kAway);
  PressKey(KeyAction::kEnter);
  // Both requests are for 0, since the switch does not change its own value: until SetValue() is
  // called, it still shows on and asks for the same again.
  EXPECT_EQ(TakeEvents(), (Events{"9:0", "29:1", "9:0"}));
  EXPECT_EQ(track.GetImage(), Art(art::kSwitchOnFocused));

  toggle.SetValue(uint64_t{0});
  EXPECT_EQ(track.GetImage(), Art(art::kSwitchOffFocused));
  PressKey(KeyAction::kEnter);
  EXPECT_EQ(TakeEvents(), Events{"9:1"});
  // + and - step it as they step a list of two choices.
  PressKey(KeyAction::kPlus);
  // The owner grants the request. Minus then has a step to take, while Left is no step and reports
  // nothing.
  toggle.SetValue(uint64_t{1});
  PressKey(KeyAction::kMinus);
  PressKey(KeyAction::kLeft);
  EXPECT_EQ(TakeEvents(), (Events{"9:1", "9:0"}));
}

TEST_F(ControlTest, ASwitchWithHalfALookDoesWithoutIt) {
  auto& toggle =
      Add<CSwitch>({Bounds(0, 0, 112, 30), Attributes({{kOnImage, art::kSwitchOn},
                                                       {kOffImage, art::kSwitchOff},
                                                       {kHoverOnImage, art::kSwitchOnHover}})});
  MovePointer({20, 15});
  toggle.SetValue(uint64_t{1});
  // A hover image for on without one for off is an incomplete pair, so the plain image stays even
  // under the pointer.
  EXPECT_EQ(toggle.GetContentView()->GetImage(), Art(art::kSwitchOn));
  EXPECT_EQ(toggle.off_text().GetText(), u"Off");

  auto& bare = Create<CSwitch>(desktop());
  bare.SetValue(uint64_t{0});
  EXPECT_EQ(bare.off_text().GetText(), u"OFF");
}

}  // namespace
}  // namespace vorn::toolkit
