// What must hold for every control: see support/specimens.h.

#include <random>

#include "graphics/canvas.h"
#include "resources/theme/art.h"
#include "resources/theme/metrics.h"
#include "resources/theme/palette.h"
#include "tests/graphics/support/pictures.h"
#include "tests/toolkit/support/themed_test.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/shared_state.h"

namespace vorn::toolkit {
namespace {

using graphics::Bitmap;
using graphics::Point;
using test::Specimen;

// Pictures with captions, row after row.
class Sheet {
 public:
  // Cards go from left to right, and one that would cross the right margin starts a new row. Five
  // cards of width 256 fit: with gaps of 12 the fifth starts at 1096 and ends at 1352, within the
  // limit of 1376.
  void Add(std::u16string caption, Bitmap picture, int32_t least_width) {
    const int32_t width = std::max(picture.width(), least_width);
    if (at_.x + width > kWidth - kMargin) NewRow();
    row_height_ = std::max(row_height_, picture.height());
    cards_.push_back({at_, std::move(caption), std::move(picture)});
    at_.x += width + kMargin / 2;
  }

  void NewRow() {
    // Does nothing to the place while the row is empty, so a second call in a row leaves no gap.
    if (row_height_ > 0) at_ = {kMargin, at_.y + kCaptionHeight + row_height_ + theme::kGrid};
    row_height_ = 0;
  }

  Bitmap Draw() {
    // Closes the last row, so that at_.y lies below every card and gives the sheet its height.
    NewRow();
    Bitmap sheet = test::FilledBitmap(kWidth, at_.y + kMargin, theme::kPanel);
    graphics::Canvas canvas(sheet);
    for (const auto& [at, caption, picture] : cards_) {
      const Point corner = {static_cast<float>(at.x), static_cast<float>(at.y)};
      canvas.DrawBitmap(picture, Point{corner.x, corner.y + kCaptionHeight});
      canvas.DrawText(caption, {corner.x + theme::kGrid, corner.y + kCaptionHeight},
                      {.color = theme::kDisabledText, .text_size = 12});
    }
    return sheet;
  }

 private:
  static constexpr int32_t kWidth = 1400;
  static constexpr int32_t kMargin = 24;
  static constexpr int32_t kCaptionHeight = 12;

  struct Card {
    Position at;
    std::u16string caption;
    Bitmap picture;
  };

  std::vector<Card> cards_;
  Position at_ = {kMargin, kMargin};
  int32_t row_height_ = 0;
};

class EveryControlTest : public test::ThemedTest {
 protected:
  // Near the bottom right corner of the desktop, far from the stage that the pictures are taken
  // on.
  static constexpr Position kAway = {1020, 764};

  // A bare view, because some controls take their width from it.
  CView& AddStage(Position at) { return AddBox(desktop(), at, 220, 400, 0); }

  Bitmap PictureOf(const Specimen& specimen, Look look) {
    CView& stage = AddStage({theme::kGrid, theme::kGrid});
    CControl& control = specimen.make(stage);
    Watch(control);
    if (look == Look::kGreyed) control.SetState(ControlState::kGreyed);
    // The parts of a control join the focus group as well, so that a pose can give the focus to
    // one of them.
    for (CControl* part : test::ControlsIn(stage)) part->RegisterFocus();
    if (look == Look::kFocused || look == Look::kHoverFocused) App().SetFocus(&control.view());
    if (look == Look::kHover || look == Look::kHoverFocused) MovePointer(CenterOf(control.view()));
    if (specimen.pose) specimen.pose(control);
    // A pose gets a second for what it has set going to come to rest. Without one, no time passes.
    Advance(std::chrono::milliseconds(specimen.pose ? 1000 : 0));
    Settle();

    // Takes in a strip around the control, so that what is drawn just outside its bounds shows up
    // in the comparison.
    const graphics::IntRect area = control.view().GetBounds().Grown(theme::kGrid);
    Bitmap picture = test::FilledBitmap(area.width(), area.height() + specimen.extra_height);
    // Shifted by the corner of the area, so that the control's surroundings land at the picture's
    // origin and the rest falls outside.
    graphics::Canvas(picture).DrawBitmap(
        CRenderManager::GetInstance().GetBackBuffer(),
        Point{static_cast<float>(-area.left), static_cast<float>(-area.top)});
    // The pointer leaves before the next specimen is made in the same place, which would otherwise
    // start out under it.
    MovePointer(kAway);
    stage.Remove();
    return picture;
  }
};

TEST_F(EveryControlTest, EachLookIsItsOwnOnTheSheet) {
  const std::pair<Look, std::u16string_view> kLooks[] = {{Look::kNormal, u""},
                                                         {Look::kHover, u"under the pointer"},
                                                         {Look::kFocused, u"focused"},
                                                         {Look::kHoverFocused, u"both"},
                                                         {Look::kGreyed, u"greyed"}};
  std::vector<Specimen> specimens = test::AllSpecimens();
  // Specimens with looks fill a row each and come first; the single pictures then share rows.
  // Stable, so that each group keeps its order.
  std::stable_partition(specimens.begin(), specimens.end(), std::mem_fn(&Specimen::has_looks));

  Sheet sheet;
  for (const Specimen& specimen : specimens) {
    SCOPED_TRACE(Narrow(specimen.name));
    std::vector<Bitmap> pictures;
    // The plain look is first in the list, so it is the one taken of a specimen without looks.
    for (const auto& [look, caption] : std::span(kLooks).first(specimen.has_looks ? 5 : 1)) {
      Bitmap picture = PictureOf(specimen, look);
      EXPECT_FALSE(test::InkBounds(picture, theme::kPanel).IsEmpty());
      // Each new look is compared with all the earlier ones, which makes ten pairs for five looks.
      for (const Bitmap& other : pictures) {
        EXPECT_NE(test::PixelDifference(picture, other, 4), "") << Narrow(caption);
      }
      pictures.push_back(std::move(picture));
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
      // The first picture carries the specimen's name and the others the name of their look.
      sheet.Add(std::u16string(i == 0 ? specimen.name : kLooks[i].second), std::move(pictures[i]),
                specimen.has_looks ? 256 : 100);
    }
    if (specimen.has_looks) sheet.NewRow();
  }
  test::SavePicture(sheet.Draw(), "controls");
}

// Views that follow their children, and children that follow their views, must come to rest.
TEST_F(EveryControlTest, EveryMixOfSizingAttributesSettles) {
  using enum AttributeId;
  constexpr Attribute kChoices[] = {{kAutoHeight, true},
                                    {kAutoWidth, true},
                                    {kAutoSize, true},
                                    {kTitleAutoSize, true},
                                    {kWrapTitle, true},
                                    {kMarginX, 7},
                                    {kMarginY, 5},
                                    {kTextX, 12},
                                    {kTextAlign, 1},
                                    {kTextAlign, 2},
                                    {kTextVerticalAlign, 1},
                                    {kTextVerticalAlign, 2},
                                    {kIconMode, 1},
                                    {kIconMode, 2},
                                    {kIconMode, 3},
                                    {kIconSize, 21},
                                    {kIconImage, theme::art::kSubmenuArrow},
                                    {kWidth, 91},
                                    {kHeight, 13},
                                    {kFixedHeight, 41}};
  // A fixed seed, so that a mix that fails comes up again in the next run.
  std::mt19937 random(1);
  for (const Specimen& specimen : test::ControlSpecimens()) {
    for (int round = 0; round < 20; ++round) {
      std::vector<Attribute> mix(6);
      // Drawn with repeats, so a mix can hold the same attribute twice, even with different
      // values.
      for (Attribute& attribute : mix) attribute = kChoices[random() % std::size(kChoices)];
      CView& stage = AddStage({0, 0});
      CControl& control = specimen.make(stage);
      control.ApplyAttributes(mix);
      test::WithText(control, u"A text that is too long for one line");
      // Far beyond the stage of 220x400, so only a size that runs away, up or down, reaches the
      // limit.
      EXPECT_LT(std::abs(control.view().GetWidth()), 1000) << Narrow(specimen.name);
      EXPECT_LT(std::abs(control.view().GetHeight()), 2000) << Narrow(specimen.name);
      stage.Remove();
    }
  }
}

// A user without a plan, and an owner that answers events by taking away what they came from.
class RandomRunTest : public EveryControlTest, public testing::WithParamInterface<uint32_t> {
 protected:
  static constexpr int32_t kColumns = 4;
  static constexpr Position kPitch = {250, 52};  // Large controls overlap their neighbours.

  // The limit must not be zero. Choices come from the test's own seeded generator, so a seed that
  // fails can be run again.
  int32_t Below(size_t limit) { return static_cast<int32_t>(random_() % limit); }

  void Rebuild(size_t index) {
    // The reference is weak, so a stage that is already gone reads as null.
    if (stages_[index]) stages_[index]->Remove();
    const auto place = static_cast<int32_t>(index);
    // Index 5 goes to (250, 52). Row 14 would start at 728 and wraps round to 28, on top of
    // earlier ones.
    CView& stage = AddStage({place % kColumns * kPitch.x, place / kColumns * kPitch.y % 700});
    stages_[index] = &stage;
    CControl& outermost = specimens_[index].make(stage);
    for (CControl* control : test::ControlsIn(stage)) {
      // The callback of a part ties it to the control around it, and replacing it would cut that
      // tie.
      if (control != &outermost && control->HasCallback()) continue;  // A part of another.
      control->SetOwner(control);
      control->SetCallback(
          [this, index, control](ControlOwner*, ControlEvent&) { Answer(index, *control); });
      control->RegisterFocus();
    }
  }

  // Runs inside the control's own event, and may destroy that control while its code is still on
  // the stack. After the switch only members of the test are touched. Six of the twelve choices
  // upset something, and the others just return.
  void Answer(size_t index, CControl& control) {
    ++events_;
    // An answer can raise events itself. Those are counted but not answered, so answers do not
    // nest.
    if (answering_) return;
    const ScopedValue busy(answering_, true);
    switch (Below(12)) {
      case 0: control.view().Remove(); break;
      case 1:
      case 2: Rebuild(index); break;
      case 3: control.SetState(static_cast<ControlState>(Below(3))); break;
      // The control stays silent from here until its stage is rebuilt.
      case 4: control.SetCallback(nullptr); break;
      case 5: App().FocusFirstEnabled(); break;
      default: return;
    }
    ++upsets_;
  }

  CControl* AnyControl() {
    const std::vector<CControl*> controls = test::ControlsIn(desktop());
    // Null once the answers have removed every control, so callers must check.
    return controls.empty() ? nullptr : controls[Below(controls.size())];
  }

  Position AnyPlace() {
    const CControl* control = AnyControl();
    // One time in eight any point will do, so that empty desktop is hit as well.
    if (!control || Below(8) == 0) return {Below(1024), Below(768)};
    const graphics::IntRect bounds = control->view().GetBounds();
    // At least 1 goes to Below(), as a view can have no width. The result is held on the screen,
    // because a control may lie partly outside.
    return {std::clamp(bounds.left + Below(std::max(bounds.width(), 1)), 0, 1023),
            std::clamp(bounds.top + Below(std::max(bounds.height(), 1)), 0, 767)};
  }

  void PressAnyKey() {
    using enum KeyAction;
    // Repeats are weights: kEnter has 3 of the 18 entries, and with 6 of the 8 choices below
    // leading here it makes up one key in eight.
    constexpr KeyAction kActions[] = {kEnter, kEnter,  kEnter,    kUp,     kDown,      kDown,
                                      kLeft,  kRight,  kTab,      kHome,   kEnd,       kPlus,
                                      kMinus, kPageUp, kPageDown, kEscape, kBackspace, kSpace};
    switch (Below(8)) {
      // Digits, hexadecimal letters, and a letter that is neither, for fields that refuse it.
      case 0: return Type(std::u16string(1, u"019afG"[Below(6)]));
      // These two have no action in the table of usual keys, so they are pressed as records.
      case 1: return PressKey(KeyRecord{.scan_code = Below(2) ? SCAN_F4 : SCAN_DELETE});
      default: return PressKey(kActions[Below(std::size(kActions))]);
    }
  }

  void DoSomething() {
    switch (Below(16)) {
      case 0:
      case 1:
      case 2: return Click(AnyPlace());
      case 3:
      case 4: return MovePointer(AnyPlace());
      case 5: return Drag(AnyPlace(), AnyPlace(), 2);
      case 6:
        // A button pressed here stays down until a later report lifts it, so the steps in between
        // run with it held.
        return ReportPointer(
            {.position = AnyPlace(), .left = Below(2) == 0, .middle = Below(2) == 0});
      case 7: return Advance(std::chrono::milliseconds(Below(40)));
      case 8: return Rebuild(Below(specimens_.size()));
      case 9:
      case 10:
        // The list is made afresh, so the control exists, but it may be greyed or a part of
        // another.
        if (const CControl* control = AnyControl()) App().SetFocus(&control->view());
        return;
      // Five of the sixteen choices end here.
      default: return PressAnyKey();
    }
  }

  void Run(int steps) {
    for (size_t i = 0; i < specimens_.size(); ++i) Rebuild(i);
    for (int step = 0; step < steps; ++step) DoSomething();
    // Or the run has missed the controls, and proves nothing.
    EXPECT_GT(events_, steps / 20);
    // A run of 400 steps needs more than 20 events, and more than 8 answers that upset something.
    EXPECT_GT(upsets_, steps / 50);

    // Nothing that is gone may be remembered.
    desktop().RemoveChildren();
    EXPECT_EQ(App().GetFocusedView(), nullptr);
    EXPECT_FALSE(Shared().last_focused_view);
    // Gives timers and animations that outlive their control the time to fire.
    Advance(std::chrono::milliseconds(200));
    // Every pixel has the bare desktop's colour again, so no removed control has left a trace or
    // is still drawn.
    EXPECT_EQ(CountPixels(desktop().GetBounds(), theme::kPanel), 1024U * 768U);
  }

 private:
  std::mt19937 random_{GetParam()};
  std::vector<Specimen> specimens_ = test::AllSpecimens();
  // Declared after specimens_, whose size it takes. All are null until Run() builds them.
  std::vector<Weak<CView>> stages_{specimens_.size()};
  bool answering_ = false;
  int events_ = 0;
  int upsets_ = 0;
};

TEST_P(RandomRunTest, SurvivesOwnersThatDestroyTheirControls) { Run(400); }
TEST_P(RandomRunTest, SurvivesThemForLongSoak) { Run(5000); }

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRunTest, testing::Values(1, 2, 3));

}  // namespace
}  // namespace vorn::toolkit
