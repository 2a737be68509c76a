// One-of and checkbox questions of a driver's form in the text setup.

#include "post/text/app/one_of_control.h"

#include "tests/post/text/question_fixture.h"

namespace vorn::post {
namespace {

using namespace tools::forms;

// Runs one-of and checkbox questions against a test driver whose eight-byte buffer backs the
// store, and checks both the stored value and the screen. Open fills the buffer and enters setup;
// Make then finds the question by its prompt, and Press or HandleAction feeds it input. The bytes
// given to Open follow this struct: four for word, lowest first, one for flag and three of
// padding.
struct Wide {
  uint32_t word;
  uint8_t flag;
};
const Store<Wide> kWide{{.name = u"Wide", .guid = "E2A4C6F1-3B57-4D09-9C8A-61F0B2D4E735"_guid}};

class OneOfControlTest : public test::EngineTest {
 protected:
  // Drawing goes to the screen buffers, so they are allocated before a test body runs.
  OneOfControlTest() { EXPECT_OK(AllocateScreenBuffers()); }

  void Open(Items items, Bytes values) {
    test::TestDriver& driver = AddDriver(FormSetOf(std::move(items)));
    // The values are in place before OpenSetup, so that setup starts from them.
    driver.buffers[u"Wide"] = std::move(values);
    OpenSetup();
  }

  static std::unique_ptr<OneOfControl> Make(std::u16string_view prompt) {
    return test::MakeQuestion<OneOfControl>(prompt, 20);
  }
  static EFI_STATUS Press(OneOfControl& control, char16_t character) {
    return test::PressKey(control, character);
  }

  static std::u16string Row(size_t row) { return test::ScreenRowText(row); }
};

TEST_F(OneOfControlTest, CheckboxShowsItsStateAndWraps) {
  Open({Checkbox{.prompt = "Turbo", .storage = kWide[&Wide::flag]}}, {0, 0, 0, 0, 1, 0, 0, 0});
  auto control = Make(u"Turbo");
  ASSERT_OK(control->Draw());
  EXPECT_NE(Row(0).find(u"[Enabled]"), std::u16string::npos);
  ASSERT_OK(Press(*control, u'+'));
  EXPECT_EQ(Value(u"Turbo"), 0u);
  EXPECT_EQ(control->ValueText(), u"Disabled");
  ASSERT_OK(Press(*control, u'+'));
  EXPECT_EQ(Value(u"Turbo"), 1u);
  // From 1 the first step goes to 0 and the second wraps to 1, so it takes both to show the wrap.
  ASSERT_OK(Press(*control, u'-'));
  ASSERT_OK(Press(*control, u'-'));
  EXPECT_EQ(Value(u"Turbo"), 1u);  // Back round from the first option.
}

TEST_F(OneOfControlTest, EnterOpensTheOptionsAndOnlyAChoiceIsStored) {
  Open({OneOf{.prompt = "Mode",
              .storage = kWide[&Wide::word],
              .options = {{"One", 1}, {"Two", 2}, {"Three", 3}}}},
       {1, 0, 0, 0, 0, 0, 0, 0});
  auto control = Make(u"Mode");
  TextAction down;
  down.kind = InputKind::kKey;
  down.key.scan_code = SCAN_DOWN;
  ASSERT_OK(Press(*control, u'\r'));
  EXPECT_TRUE(control->PopupOpen());
  EXPECT_TRUE(test::TextOnScreen(u"Three"));
  // The highlight moves to Two, but the stored value stays 1 until Enter chooses.
  ASSERT_OK(control->HandleAction(down));
  ASSERT_OK(Press(*control, u'x'));  // Held by the open list.
  EXPECT_EQ(Value(u"Mode"), 1u);
  TextAction escape;
  escape.kind = InputKind::kKey;
  escape.key = test::kEscapeKey;
  ASSERT_OK(control->HandleAction(escape));
  EXPECT_FALSE(control->PopupOpen());
  EXPECT_EQ(Value(u"Mode"), 1u) << "Esc chooses nothing";

  // A double click on the question opens the list too; the list itself takes no pointer.
  constexpr uint32_t kDoubleClick = 4;
  TextAction click;
  click.kind = InputKind::kClick;
  click.mouse = {
      .row = 0, .column = static_cast<uint32_t>(PromptColumnWidth() + 1), .kind = kDoubleClick};
  ASSERT_OK(control->HandleAction(click));
  EXPECT_TRUE(control->PopupOpen());
  EXPECT_EQ(control->HandleAction(click), EFI_UNSUPPORTED);
  // The list opens on the stored One, so two steps down reach Three; the highlight of the
  // cancelled visit has left no trace.
  ASSERT_OK(control->HandleAction(down));
  ASSERT_OK(control->HandleAction(down));
  ASSERT_OK(Press(*control, u'\r'));
  EXPECT_FALSE(control->PopupOpen());
  EXPECT_EQ(Value(u"Mode"), 3u);
}

// Forty options on the large screen: the list shows what fits and scrolls with the highlight.
TEST_F(OneOfControlTest, ALongOptionListScrollsWithItsHighlightAndPages) {
  constexpr uint32_t kRates = 40;
  std::vector<Choice> rates;
  for (uint32_t rate = 1; rate <= kRates; ++rate) {
    // Padding to two digits keeps one label from being part of another, as "Rate 1" would be of
    // "Rate 10", since the screen is searched for text.
    rates.push_back(
        {.text = (rate < 10 ? "Rate 0" : "Rate ") + std::to_string(rate), .value = rate});
  }
  Open({OneOf{.prompt = "Rate", .storage = kWide[&Wide::word], .options = rates}},
       {1, 0, 0, 0, 0, 0, 0, 0});
  auto control = Make(u"Rate");
  const auto shown = [](std::u16string_view text) { return test::TextOnScreen(text); };
  const auto choose = [&](std::initializer_list<uint16_t> scan_codes) {
    EXPECT_OK(Press(*control, u'\r'));
    for (const uint16_t scan_code : scan_codes) {
      TextAction key;
      key.kind = InputKind::kKey;
      key.key.scan_code = scan_code;
      EXPECT_OK(control->HandleAction(key));
    }
    // Looked for before the closing Enter, because the scroll bar goes away with the list.
    const bool thumb = shown(u"\u2588");
    EXPECT_OK(Press(*control, u'\r'));
    return thumb;
  };

  ASSERT_OK(Press(*control, u'\r'));
  EXPECT_TRUE(shown(u"Rate 19"));
  EXPECT_FALSE(shown(u"Rate 20"));
  // Enter on the highlight closes the list with the value still 1, where the next check starts.
  ASSERT_OK(Press(*control, u'\r'));

  EXPECT_TRUE(choose({SCAN_PAGE_DOWN, SCAN_PAGE_DOWN}));
  // A page moves 18 options, one fewer than the 19 shown: 1 + 18 + 18 = 37.
  EXPECT_EQ(Value(u"Rate"), 37u);
  EXPECT_TRUE(shown(u"Rate 37")) << "the list followed its highlight";
  EXPECT_TRUE(
      choose({SCAN_PAGE_DOWN, SCAN_PAGE_DOWN}));  // It opens on the choice, and stops at the end.
  EXPECT_EQ(Value(u"Rate"), 40u);
  EXPECT_TRUE(choose({SCAN_DOWN}));  // Round from the last to the first.
  EXPECT_EQ(Value(u"Rate"), 1u);
  EXPECT_TRUE(choose({SCAN_UP}));
  EXPECT_EQ(Value(u"Rate"), 40u);
  // The highlight goes from 40 to 22 to 4, and the third page stops at 1 instead of wrapping as
  // SCAN_UP does.
  EXPECT_TRUE(choose({SCAN_PAGE_UP, SCAN_PAGE_UP, SCAN_PAGE_UP}));
  EXPECT_EQ(Value(u"Rate"), 1u);
}

TEST_F(OneOfControlTest, ValueThatIsNoOptionIsRepairedAtItsWholeWidth) {
  // 0x00010002: the low 16 bits alone would match option 2.
  Open(
      {OneOf{.prompt = "Mode", .storage = kWide[&Wide::word], .options = {{"One", 1}, {"Two", 2}}}},
      {0x02, 0x00, 0x01, 0x00, 0, 0, 0, 0});
  auto control = Make(u"Mode");
  ASSERT_OK(control->Draw());
  EXPECT_EQ(control->ValueText(), u"One");  // The smallest option.
  // Drawing alone has written the repaired value back; no key was pressed.
  EXPECT_EQ(Value(u"Mode"), 1u);
}

TEST_F(OneOfControlTest, EveryOptionSuppressedShowsNoValueAndRefusesKeys) {
  Open({OneOf{.prompt = "Gone",
              .storage = kWide[&Wide::word],
              .options = {{"One", 1, 0, Expression(true)}, {"Two", 2, 0, Expression(true)}}}},
       {7, 0, 0, 0, 0, 0, 0, 0});
  auto control = Make(u"Gone");
  ASSERT_OK(control->Draw());
  EXPECT_FALSE(control->selected());
  EXPECT_EQ(Row(0).find(u'['), std::u16string::npos);
  EXPECT_EQ(Press(*control, u'+'), EFI_UNSUPPORTED);
  // With no option left to show, the 7 that matches none of them is kept, not repaired.
  EXPECT_EQ(Value(u"Gone"), 7u);
}

}  // namespace
}  // namespace vorn::post
