// A numeric question of a driver's form in the text setup: what it shows and what it stores.

#include "post/text/app/numeric_control.h"

#include "post/text/app/refresh_handlers.h"
#include "tests/engine/variables/knobs.h"
#include "tests/post/text/question_fixture.h"
#include "tools/forms/engine_variables.h"

namespace vorn::post {
namespace {

using namespace tools::forms;
using test::Knobs;

const Store<Knobs> kKnobs{{.name = u"Knobs", .guid = "5B0E7C31-92D4-4A6F-B8E2-07C6A1F3D954"_guid}};

class NumericControlTest : public test::EngineTest {
 protected:
  NumericControlTest() { EXPECT_OK(AllocateScreenBuffers()); }

  test::TestDriver& Open(Items items, Bytes values) {
    test::TestDriver& driver = AddDriver(FormSetOf(std::move(items)));
    driver.buffers[u"Knobs"] = std::move(values);
    OpenSetup();
    driver.calls.clear();
    return driver;
  }

  static std::unique_ptr<NumericControl> Make(std::u16string_view prompt) {
    return test::MakeQuestion<NumericControl>(prompt, 10);
  }
  static EFI_STATUS Press(NumericControl& control, char16_t character) {
    return test::PressKey(control, character);
  }
};

TEST_F(NumericControlTest, TypedValueIsStoredAndTheDriverTold) {
  test::TestDriver& driver = Open(
      {Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a], .maximum = 200, .flags = kInteractive}},
      {100, 0, 0, 0});
  auto control = Make(u"A");
  ASSERT_OK(control->Draw());
  EXPECT_EQ(control->text(), u"100");

  ASSERT_OK(Press(*control, u'7'));
  EXPECT_EQ(control->text(), u"7");
  EXPECT_TRUE(control->PopupOpen());
  EXPECT_EQ(Value(u"A"), 100u);  // Nothing is stored before Enter.
  ASSERT_OK(Press(*control, u'\r'));
  EXPECT_FALSE(control->PopupOpen());
  EXPECT_EQ(Value(u"A"), 7u);
  EXPECT_EQ(driver.TakeActions(), (std::vector<EFI_BROWSER_ACTION>{EFI_BROWSER_ACTION_CHANGING,
                                                                   EFI_BROWSER_ACTION_CHANGED}));
}

TEST_F(NumericControlTest, OutOfRangeIsToldAndTheOldTextComesBack) {
  Open({Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a], .maximum = 200}}, {100, 0, 0, 0});
  auto control = Make(u"A");
  ASSERT_OK(control->Draw());
  for (char16_t digit : std::u16string_view(u"300")) ASSERT_OK(Press(*control, digit));
  firmware.keyboard().Press(test::kEnterKey);  // For the box.
  ASSERT_OK(Press(*control, u'\r'));
  EXPECT_NE(firmware.console().sent.find(u"Invalid Input Range"), std::u16string::npos);
  EXPECT_EQ(control->text(), u"100");
  EXPECT_FALSE(control->PopupOpen());
  EXPECT_EQ(Value(u"A"), 100u);
}

// A value that the cache refuses, as it refuses a language the firmware does not offer, would be
// lost without a word: the user is told.
TEST_F(NumericControlTest, AValueThatCannotBeStoredIsReported) {
  Open({Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a], .maximum = 200},
        Numeric{.prompt = "Language", .storage = FirstWordOf(VariableIndex::kLanguage)}},
       {100, 0, 0, 0});
  const struct {
    const char* what;
    const char16_t* prompt;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {"a value stored", u"A", {}},
      {"a language not offered",
       u"Language",
       {u"ERROR: Some settings could not be saved (EFI_INVALID_PARAMETER). Your changes have been "
        u"kept, so you can try again."}},
  };
  for (const auto& given : cases) {
    Boxes().clear();
    auto control = Make(given.prompt);
    ASSERT_OK(control->Draw());
    ASSERT_OK(Press(*control, u'7'));
    ASSERT_OK(Press(*control, u'\r'));
    EXPECT_EQ(Boxes(), given.boxes) << given.what;
  }
}

// A double click on the field commits what was typed, a single one there is no key at all, one
// elsewhere ends the edit as a key would, and losing the focus drops the typing.
TEST_F(NumericControlTest, ThePointerCommitsOnTheFieldOrAwayAndLosingTheFocusDropsTheTyping) {
  constexpr uint32_t kLeftClick = 2;
  constexpr uint32_t kDoubleClick = 4;
  Open({Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a], .maximum = 200}}, {100, 0, 0, 0});
  auto control = Make(u"A");
  control->SetPosition(2, 4);
  ASSERT_OK(control->Draw());
  const size_t field = control->area().column + PromptColumnWidth() + 1;
  auto click = [&](size_t row, uint32_t kind) {
    TextAction action;
    action.kind = InputKind::kClick;
    action.mouse = {
        .row = static_cast<uint32_t>(row), .column = static_cast<uint32_t>(field), .kind = kind};
    return control->HandleAction(action);
  };
  ASSERT_OK(Press(*control, u'7'));
  EXPECT_EQ(click(4, kLeftClick), EFI_UNSUPPORTED);
  EXPECT_TRUE(control->PopupOpen());
  ASSERT_OK(click(4, kDoubleClick));
  EXPECT_FALSE(control->PopupOpen());
  EXPECT_EQ(Value(u"A"), 7u);

  ASSERT_OK(Press(*control, u'9'));
  EXPECT_EQ(click(9, kLeftClick), EFI_UNSUPPORTED);
  EXPECT_FALSE(control->PopupOpen());
  EXPECT_EQ(Value(u"A"), 9u);

  ASSERT_OK(Press(*control, u'5'));
  EXPECT_TRUE(control->SetFocus(false));
  EXPECT_FALSE(control->PopupOpen());
  ASSERT_OK(control->Draw());
  EXPECT_EQ(control->text(), u"9");
  EXPECT_EQ(Value(u"A"), 9u);
}

TEST_F(NumericControlTest, SignedByteShowsItsSignAndStepsStore) {
  Open({Numeric{.prompt = "S",
                .storage = kKnobs[&Knobs::a],
                .minimum = static_cast<uint8_t>(-10),
                .maximum = 10,
                .step = 2,
                .display = Display::kSigned}},
       {0xFE, 0, 0, 0});
  auto control = Make(u"S");
  ASSERT_OK(control->Draw());
  EXPECT_EQ(control->text(), u"-2");
  ASSERT_OK(Press(*control, u'-'));
  EXPECT_EQ(Value(u"S"), 0xFCu);
  EXPECT_EQ(control->text(), u"-4");
}

TEST_F(NumericControlTest, ReadOnlyRefusesEdits) {
  Open({Numeric{.prompt = "R", .storage = kKnobs[&Knobs::a], .flags = EFI_IFR_FLAG_READ_ONLY}},
       {5, 0, 0, 0});
  auto control = Make(u"R");
  EXPECT_EQ(Press(*control, u'7'), EFI_UNSUPPORTED);
  EXPECT_EQ(control->text(), u"5");
  EXPECT_EQ(Value(u"R"), 5u);
}

// Once the graphical setup has started, the text control stays off the screen and takes no keys.
TEST_F(NumericControlTest, UnderTheGraphicalSetupItNeitherDrawsNorEdits) {
  Open({Numeric{.prompt = "Quiet", .storage = kKnobs[&Knobs::a], .maximum = 9}}, {5, 0, 0, 0});
  auto control = Make(u"Quiet");
  InstallTextControlRefreshHandlers();
  ASSERT_OK(control->Draw());
  EXPECT_EQ(test::ScreenRowText(0).find(u"Quiet"), std::u16string::npos);
  EXPECT_EQ(Press(*control, u'7'), EFI_UNSUPPORTED);
  EXPECT_EQ(Value(u"Quiet"), 5u);
}

}  // namespace
}  // namespace vorn::post
