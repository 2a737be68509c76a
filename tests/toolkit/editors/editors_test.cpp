// The drop-down, the option list, the text input and the date and time editors.

#include "toolkit/theme/editors.h"

#include "platform/base/text.h"
#include "tests/graphics/support/pictures.h"
#include "tests/ports/idle_ports.h"
#include "tests/toolkit/support/themed_test.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/editors/calendar.h"
#include "toolkit/editors/date_time_editor.h"
#include "toolkit/editors/drop_down.h"
#include "toolkit/editors/text_input.h"
#include "toolkit/ports.h"

namespace vorn::toolkit {
namespace {

using namespace std::chrono_literals;
using enum AttributeId;
using enum KeyAction;
using test::MakeControl;

// Stands where a row or a page would: the drop-down looks for two of them above it.
class Holder : public CElement {
 public:
  Holder(CView& parent, Position at, int32_t width, int32_t height) : CElement(parent) {
    view().SetPosition(at);
    view().SetSize(width, height);
  }
};

// Writes down what the front end would be asked to do.
class FrontEnd : public test::IdleTextInput {
 public:
  // Keeps references into the fixture, so that a test can read the count and change the hook after
  // the port has been bound.
  FrontEnd(int& boxes, std::function<void()>& while_shown)
      : boxes_(boxes), while_shown_(while_shown) {}

  void ShowInvalidRange(ControlOwner* /*owner*/) override {
    ++boxes_;
    // Runs before the call returns, as if the box were still open, so the hook can act on a field
    // that is in the middle of refusing a value.
    if (while_shown_) while_shown_();
  }

 private:
  int& boxes_;
  std::function<void()>& while_shown_;
};

// What a control reported, kept beyond the callback.
struct Heard {
  EventCode code;
  std::optional<uint64_t> number;
  std::optional<std::u16string> text;
  std::optional<char16_t> character;

  // An event carries one kind of value, and the members for the other kinds stay empty. Text
  // arrives as a view, so it is copied here to outlast the callback.
  explicit Heard(const ControlEvent& event) : code(event.code) {
    if (const auto* value = event.As<uint64_t>()) number = *value;
    if (const auto* value = event.As<std::u16string_view>()) text = std::u16string(*value);
    if (const auto* value = event.As<TypedCharacter>()) character = value->character;
  }
};

class EditorTest : public test::ThemedTest {
 protected:
  // The members are constructed before this body runs, although they are declared further down, so
  // the port gets references to finished objects.
  EditorTest() { BindPort<TextInputPort, FrontEnd>(invalid_range_boxes, while_box_shown); }

  // Makes a control ready for keys and clicks, with itself as its owner, and notes whatever it
  // reports in events. A test that needs more may put in its own callback afterwards.
  template <typename T>
  T& AddIn(CView& parent, std::initializer_list<AttributeList> attributes) {
    T& control = MakeControl<T>(parent, attributes);
    control.SetFocusable(true);
    control.SetOwner(&control);
    control.SetCallback([this](ControlOwner*, ControlEvent& event) { events.emplace_back(event); });
    control.RegisterFocus();
    return control;
  }

  // Hands over what was heard and starts an empty list, so each check sees only what came after
  // the one before.
  std::vector<Heard> TakeAll() { return std::exchange(events, {}); }
  std::vector<EventCode> TakeCodes() {
    std::vector<EventCode> codes;
    for (const Heard& event : TakeAll()) codes.push_back(event.code);
    return codes;
  }
  // Those that came with a number.
  std::vector<uint64_t> TakeNumbers() {
    // Events without a number are used up as well, so a check of the numbers also clears the rest.
    std::vector<uint64_t> numbers;
    for (const Heard& event : TakeAll()) {
      if (event.number) numbers.push_back(*event.number);
    }
    return numbers;
  }

  std::vector<Heard> events;
  int invalid_range_boxes = 0;
  std::function<void()> while_box_shown;  // A box takes the focus while it is open.
};

// Options "Option A", "Option B" and so on.
OneOfList Options(int count) {
  OneOfList list;
  // The first option ends in 'A', so index 3 is "Option D". The letters last for 26 options.
  for (int i = 1; i <= count; ++i)
    list.options.push_back(u"Option " + std::u16string(1, static_cast<char16_t>(u'A' + i - 1)));
  return list;
}

using DropDownTest = EditorTest;

// A drop-down or an option list, in the order in which the front end sets them up.
template <typename T>
T& Choose(T& choice, OneOfList options, uint64_t index) {
  // The value is an index into the options, so they have to be bound before it is set.
  choice.BindData(std::move(options));
  choice.SetValueKind(ValueKind::kOneOf);
  choice.SetValue(index);
  return choice;
}

TEST_F(DropDownTest, ManyOptionsOpenTenRowsAboveNearThePagesBottomAndEscReportsNothing) {
  auto& page = Create<Holder>(desktop(), Position{0, 0}, 1024, 600);
  auto& row = Create<Holder>(page.view(), Position{0, 540}, 600, 40);
  // The box ends at 540 + 4 + 30 = 574 on a page 600 high. Only 26 pixels are left below, too few
  // for the list, so it has to open upwards.
  auto& choice = Choose(AddIn<CDropDown>(row.view(), {theme::kDropDown, Bounds(300, 4, 200, 30)}),
                        Options(14), 3);
  App().SetFocus(&choice.view());
  PressKey(kEnter);
  ASSERT_TRUE(choice.IsOpen());
  // An open list holds back the refreshing of values, and closing it in whatever way must allow it
  // again, which is checked after Esc.
  EXPECT_FALSE(Shared().value_refresh_enabled);

  COptionList& list = choice.list();
  ASSERT_EQ(list.items().size(), 14U);
  const int32_t row_height = list.items()[0]->view().GetHeight();
  // The content holds all fourteen rows, and its parent is the window through which ten of them
  // are seen.
  const int32_t window = list.GetContentView()->GetParent()->GetHeight();
  EXPECT_EQ(window, 10 * row_height);
  // The position is relative to the box: the list's whole height above it, with a gap of 6.
  EXPECT_EQ(list.view().GetY(), -list.view().GetHeight() - 6);
  EXPECT_GE(list.view().GetAbsY(), 0);

  // Two steps move the highlight from 3 to 5, while the value itself stays at 3.
  PressKey(kDown);
  PressKey(kDown);
  PressKey(kEscape);
  EXPECT_FALSE(choice.IsOpen());
  EXPECT_TRUE(Shared().value_refresh_enabled);
  EXPECT_EQ(TakeAll().size(), 0U);
  EXPECT_EQ(choice.text_element().GetText(), u"Option D");
  // An abandoned highlight is no place to step from.
  PressKey(kPlus);
  const auto stepped = TakeAll();
  ASSERT_EQ(stepped.size(), 1U);
  // The step goes from the value 3 to 4. Counting from the highlight that was given up would give
  // 6.
  EXPECT_EQ(stepped[0].number, 4);
  EXPECT_FALSE(choice.IsOpen());
}

TEST_F(DropDownTest, OpensBelowWhenItMayNotFlip) {
  auto& page = Create<Holder>(desktop(), Position{0, 0}, 1024, 600);
  auto& row = Create<Holder>(page.view(), Position{0, 540}, 600, 40);
  auto& choice = Choose(AddIn<CDropDown>(row.view(), {theme::kDropDown, Bounds(300, 4, 200, 30),
                                                      Attributes({{kFlipAbove, false}})}),
                        Options(14), 0);
  App().SetFocus(&choice.view());
  PressKey(kEnter);
  // The same place as in the test before, but flipping is switched off, so the list starts at or
  // below the lower edge of the box despite the lack of room.
  EXPECT_GT(choice.list().view().GetY(), choice.view().GetHeight() - 1);
}

TEST_F(DropDownTest, PlusAndMinusStepRoundWithoutOpeningAndLeftOrRightCloses) {
  auto& choice = Choose(AddIn<CDropDown>(desktop(), {theme::kDropDown, Bounds(20, 20, 200, 30)}),
                        Options(4), 0);
  App().SetFocus(&choice.view());
  // Down from index 0 goes round to the last option, index 3.
  PressKey(kMinus);
  // Puts the value at the last option so that the next step up has to go round to 0. Setting it
  // from code reports nothing, as the two numbers below show.
  choice.SetValue(uint64_t{3});
  PressKey(kPlus);
  EXPECT_EQ(TakeNumbers(), (std::vector<uint64_t>{3, 0}));
  EXPECT_FALSE(choice.IsOpen());

  PressKey(kEnter);
  PressKey(kDown);
  // The highlight has moved to index 1, but leaving sideways drops it as Esc does, and nothing is
  // reported.
  PressKey(kRight);
  EXPECT_FALSE(choice.IsOpen());
  EXPECT_EQ(TakeAll().size(), 0U);

  Click(choice.view());
  ASSERT_TRUE(choice.IsOpen());
  // The third row has index 2, which arrives in a single event.
  Click(choice.list().items()[2]->view());
  EXPECT_FALSE(choice.IsOpen());
  const auto chosen = TakeAll();
  ASSERT_EQ(chosen.size(), 1U);
  EXPECT_EQ(chosen[0].number, 2);
}

TEST_F(DropDownTest, AStatusInTheThirdOptionReplacesTheChoiceAndTheButton) {
  auto& choice = AddIn<CDropDown>(desktop(), {theme::kDropDown, Bounds(20, 20, 200, 30)});
  // The tag in the third option keeps 05 characters, so "Fault" is shown instead of the chosen
  // "Ok", in the colour of the status.
  Choose(choice, OneOfList{{u"Ok", u"Warning", u"[:S 05 R    ]Fault and more"}}, 0);
  EXPECT_EQ(choice.text_element().GetText(), u"Fault");
  EXPECT_EQ(choice.text_element().view().GetForeground(), 0xFFFF0037);
  EXPECT_FALSE(choice.button().view().IsVisible());
  App().SetFocus(&choice.view());
  PressKey(kEnter);
  // The status is a message and no choice, so the list offers the first two options alone.
  EXPECT_EQ(choice.list().items().size(), 2U);
  PressKey(kEscape);

  // 'N' is no status, and the option stays hidden.
  Choose(choice, OneOfList{{u"Ok", u"Warning", u"[:N 05 R    ]Fault"}}, 1);
  EXPECT_EQ(choice.text_element().GetText(), u"Warning");
  EXPECT_TRUE(choice.button().view().IsVisible());
  EXPECT_NE(choice.text_element().view().GetForeground(), 0xFFFF0037);
  // The focus is still on the drop-down, so Enter opens it with its new options.
  PressKey(kEnter);
  EXPECT_EQ(choice.list().items().size(), 2U);
}

TEST_F(DropDownTest, ColourTagsAreReadWhateverTheCountAndOnlyWhenWhole) {
  // The 04 keeps four characters of "Goodbye", and the first of the two colours becomes that of
  // the text.
  constexpr std::u16string_view kTagged = u"[:C 04 FF00FF00 FF202020]Goodbye";
  struct Case {
    OneOfList options;
    uint64_t index;
    std::u16string_view shown;
    graphics::Color color;
  };
  const graphics::Color plain = theme::kText;
  // The second case puts the tag in the third option, where a status could stand, and it must
  // still be read as a colour. The last three break off inside the tag, so they are shown as plain
  // text and nothing beyond their end may be read.
  const Case cases[] = {
      {{{u"a", std::u16string(kTagged)}}, 1, u"Good", 0xFF00FF00},
      {{{u"a", u"b", std::u16string(kTagged)}}, 2, u"Good", 0xFF00FF00},
      {{{u"a", u"[:C 04 FF00FF00"}}, 1, u"[:C 04 FF00FF00", plain},
      {{{u"a", u"[:C"}}, 1, u"[:C", plain},
      {{{u"a", u"[:"}}, 1, u"[:", plain},
  };
  for (const Case& each : cases) {
    auto& choice = AddIn<CDropDown>(desktop(), {theme::kDropDown, Bounds(20, 20, 200, 30)});
    Choose(choice, each.options, each.index);
    EXPECT_EQ(choice.text_element().GetText(), each.shown);
    EXPECT_EQ(choice.text_element().view().GetForeground(), each.color) << each.index;
    // The next case starts with a new control, so no colour or text is carried over.
    choice.view().Remove();
  }
}

TEST_F(DropDownTest, AChoiceTooLongForTheBoxEndsInAnEllipsisShortOfTheArrow) {
  auto& choice = Choose(AddIn<CDropDown>(desktop(), {theme::kDropDown, Bounds(20, 20, 200, 30)}),
                        OneOfList{{u"Short", u"UEFI: A boot option whose name goes on and on"}}, 1);
  CTextElement& label = choice.text_element();
  // Paints the label alone on a bitmap of its own size, so nothing from the arrow or the frame
  // counts as ink.
  const auto draw = [&] {
    graphics::Bitmap bitmap = test::FilledBitmap(label.view().GetWidth(), label.view().GetHeight());
    graphics::Canvas canvas(bitmap);
    label.Paint(canvas);
    return bitmap;
  };
  const graphics::Bitmap shown = draw();
  const graphics::IntRect ink = test::InkBounds(shown);
  // The ink is measured from the label's left edge, so the label's position is added before
  // comparing with the button.
  EXPECT_LE(label.view().GetAbsX() + ink.right, choice.button().view().GetAbsX());
  // Cut off plainly, the last letters would stand where the dots do.
  label.style().ellipsis = false;
  // An empty difference would mean that switching the ellipsis off changed nothing, and so that
  // none had been drawn.
  EXPECT_NE(test::PixelDifference(shown, draw()), "");

  // A shorter choice must replace the shortened one in full.
  Choose(choice, OneOfList{{u"Short", u"Fits"}}, 1);
  EXPECT_EQ(label.GetText(), u"Fits");
}

TEST_F(DropDownTest, AnIndexOutOfRangeLeavesTheLabel) {
  auto& choice = Choose(AddIn<CDropDown>(desktop(), {theme::kDropDown, Bounds(20, 20, 200, 30)}),
                        Options(3), 1);
  // Three options have the indexes 0 to 2. The last value tried is the first one out of range, and
  // the other two are far beyond it.
  for (const uint64_t index : {uint64_t{0xFFFF}, uint64_t{0x8000}, uint64_t{3}}) {
    choice.SetValue(index);
    EXPECT_EQ(choice.text_element().GetText(), u"Option B");
  }
}

using OptionListTest = EditorTest;

// A colour tag of length 00 changes nothing of the option that is shown.
TEST_F(OptionListTest, AColourTagOfLengthZeroLeavesTheOptionAsItWas) {
  auto& list = Choose(AddIn<COptionList>(desktop(), {theme::kOptionList, Bounds(20, 20, 200, 0)}),
                      OneOfList{{u"First", u"Second"}}, 0);
  // The item is held by reference while new options are bound. Both records have two options, so
  // the test counts on the same item being kept.
  const COptionItem& second = *list.items()[1];
  const graphics::Color before = second.text_element().view().GetForeground();
  Choose(list, OneOfList{{u"First", u"[:C 00 FF00FF00 FF202020]Other"}}, 0);
  // The new text is left out along with the colour, since a length of zero leaves nothing of
  // "Other" to show.
  EXPECT_EQ(second.text_element().GetText(), u"Second");
  EXPECT_EQ(second.text_element().view().GetForeground(), before);
}

TEST_F(OptionListTest, EscReportsACancelAndPutsTheHighlightBack) {
  auto& list = Choose(AddIn<COptionList>(desktop(), {theme::kOptionList, Bounds(20, 20, 200, 0)}),
                      Options(5), 1);
  App().SetFocus(&list.view());
  PressKey(kDown);
  PressKey(kDown);
  EXPECT_EQ(list.highlight(), 3U);
  PressKey(kEscape);
  // The cancel is the only event, so moving the highlight alone tells the owner nothing.
  EXPECT_EQ(TakeCodes(), std::vector{EventCode::kCancelled});
  EXPECT_EQ(list.highlight(), 1U);

  // Stepping leaves the list as it found it, so Enter still reports.
  PressKey(kMinus);
  PressKey(kEnter);
  EXPECT_EQ(TakeNumbers(), (std::vector<uint64_t>{0, 0}));
  EXPECT_TRUE(list.view().IsFocusable());
}

TEST_F(OptionListTest, AShorterRecordTakesTheSurplusItemsAway) {
  auto& list = Choose(AddIn<COptionList>(desktop(), {theme::kOptionList, Bounds(20, 20, 200, 0)}),
                      Options(6), 5);
  // The old choice, index 5, does not exist among two options, so nothing may go on pointing at
  // it.
  Choose(list, Options(2), 0);
  EXPECT_EQ(list.items().size(), 2U);
  int children = 0;
  // The views are counted as well as the items, because a surplus row left in the tree would still
  // be drawn.
  for ([[maybe_unused]] const CView& child : list.GetContentView()->Children()) ++children;
  EXPECT_EQ(children, 2);
  App().SetFocus(&list.view());
  // End must go to the last row there is now, index 1, and not to where the sixth one was.
  PressKey(kEnd);
  PressKey(kEnter);
  const auto chosen = TakeAll();
  ASSERT_EQ(chosen.size(), 1U);
  EXPECT_EQ(chosen[0].number, 1);
}

TEST_F(OptionListTest, AFixedHeightGetsItsPaddingOnce) {
  // With automatic height off, the 100 given here counts and the number of options does not.
  auto& list = AddIn<COptionList>(desktop(), {theme::kOptionList, Bounds(20, 20, 200, 100),
                                              Attributes({{kListAutoHeight, 0}})});
  Choose(list, Options(3), 0);
  const int32_t height = list.view().GetHeight();
  EXPECT_GT(height, 100);
  // Each binding lays the list out again. Padding added to the padded height would make it grow
  // three times here.
  for (int i = 4; i < 7; ++i) Choose(list, Options(i), 0);
  EXPECT_EQ(list.view().GetHeight(), height);
}

// The selection pop-up runs its own loop on the list and reads the choice afterwards.
TEST_F(OptionListTest, InTheModalPopupAChoiceEndsTheLoopInsteadOfReporting) {
  auto& list = Choose(AddIn<COptionList>(desktop(), {theme::kOptionList, Bounds(20, 20, 200, 0)}),
                      Options(4), 1);
  App().SetFocus(&list.view());
  // The loop does not return until a choice is made, so the keys have to be waiting before it
  // starts.
  firmware.keyboard().Press(test::ScanKey(SCAN_DOWN));
  firmware.keyboard().Press(test::kEnterKey);
  {
    // The flag is set for this block only. Once it ends, the same list reports to its owner again.
    const ScopedValue modal(Shared().popup_modal_active, true);
    App().RunModal();
  }
  EXPECT_TRUE(Shared().popup_chosen_flag);
  // One step down from index 1 gives 2.
  EXPECT_EQ(Shared().popup_chosen_index, 2);
  EXPECT_TRUE(events.empty());

  // Outside the pop-up the index is still noted, but the owner hears of it.
  Shared().popup_chosen_flag = false;
  PressKey(kEnter);
  // The flag was cleared by hand above, so it shows that this Enter went to the owner and not to a
  // modal loop.
  EXPECT_FALSE(Shared().popup_chosen_flag);
  EXPECT_EQ(TakeNumbers(), std::vector<uint64_t>{2});
}

using TextInputTest = EditorTest;

CTextInput& Field(CTextInput& field, BoundData limits, ValueKind kind, Value value) {
  // Limits and kind come before the value, since both decide how the value is read and shown.
  // Negative numbers are passed as their unsigned 64-bit pattern.
  field.BindData(std::move(limits));
  field.SetValueKind(kind);
  field.SetValue(std::move(value));
  return field;
}

TEST_F(TextInputTest, AHexadecimalFieldTakesOnlyHexadecimalDigits) {
  auto& field =
      Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 20, 200, 30)}),
            NumberRange{.minimum = 0, .maximum = 0xFFF, .format = DisplayFormat::kHexadecimal},
            ValueKind::kUint16, uint64_t{0});
  App().SetFocus(&field.view());
  // Takes away the 0 that is there, so the text consists of typed digits alone.
  PressKey(kBackspace);
  Type(u"1gZ(f");
  // Of the five keys '1' and 'f' are hexadecimal digits. The rest are dropped without a box, and
  // the letter is shown as a capital.
  EXPECT_EQ(field.text_element().GetText(), u"1F");
  PressKey(kEnter);
  // 0x1F is 16 + 15 = 31.
  EXPECT_EQ(TakeNumbers(), std::vector<uint64_t>{31});
  EXPECT_EQ(invalid_range_boxes, 0);
}

// A minus cannot be typed, so negative entries start from the value.
TEST_F(TextInputTest, ANumberIsJudgedByItsValue) {
  struct Case {
    NumberRange range;
    ValueKind kind;
    int64_t start;
    std::u16string_view keys;       // "\b" is Backspace.
    std::optional<int64_t> stored;  // None: refused, and the old text is back.
  };
  // Ranges and values hold 64 unsigned bits, so -5 is passed as 0xFFFFFFFFFFFFFFFB and has to be
  // compared as a signed number again.
  const auto minus = [](int64_t number) { return static_cast<uint64_t>(number); };
  const NumberRange small = {.minimum = minus(-5), .maximum = 100};
  const NumberRange below_zero = {.minimum = minus(-100), .maximum = 5};
  // With a minimum of 1 and a step of 5 the values are 1, 6, 11 and so on, so 13 is taken down to
  // 11. Two Backspaces turn -100 into -1, and typing 50 makes it -150, which is below the minimum
  // of -100. An empty field is refused even though 0 would be in range.
  const Case cases[] = {
      {small, ValueKind::kInt8, 0, u"\b7", 7},
      {small, ValueKind::kInt8, 0, u"\b007", 7},
      {small, ValueKind::kInt8, 0, u"\b101", std::nullopt},
      {small, ValueKind::kInt8, 0, u"\b", std::nullopt},
      {{.minimum = 1, .maximum = 100, .step = 5}, ValueKind::kUint8, 1, u"\b13", 11},
      {below_zero, ValueKind::kInt16, -100, u"", -100},
      {below_zero, ValueKind::kInt16, -100, u"\b\b50", std::nullopt},
      {{.minimum = minus(-10), .maximum = 0}, ValueKind::kInt16, -9, u"", -9},
  };
  for (const Case& each : cases) {
    auto& field = Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 20, 200, 30)}),
                        each.range, each.kind, minus(each.start));
    // Copied, because the field's own text changes while the keys are typed.
    const std::u16string before(field.text_element().GetText());
    App().SetFocus(&field.view());
    Type(each.keys);
    PressKey(kEnter);
    const auto committed = TakeNumbers();
    const std::string name = Narrow(before) + " then " + Narrow(each.keys);
    if (each.stored) {
      // Comparing the whole list also shows that the value was committed once and not several
      // times.
      EXPECT_EQ(committed, std::vector{minus(*each.stored)}) << name;
      EXPECT_EQ(invalid_range_boxes, 0) << name;
    } else {
      EXPECT_EQ(committed, std::vector<uint64_t>{}) << name;
      EXPECT_EQ(invalid_range_boxes, 1) << name;
      EXPECT_EQ(field.text_element().GetText(), before) << name;
    }
    // The count belongs to the fixture, so it has to start from zero for the next case.
    invalid_range_boxes = 0;
    field.view().Remove();
  }
}

TEST_F(TextInputTest, PlusAndMinusStepANumberWithinItsRange) {
  auto& field =
      Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 20, 200, 30)}),
            NumberRange{.minimum = 0, .maximum = 20, .step = 10}, ValueKind::kUint8, uint64_t{10});
  App().SetFocus(&field.view());
  PressKey(kPlus);
  // From 20 the next step would be 30, beyond the maximum. The value stays where it is instead of
  // going round, yet this key is reported as editing too.
  PressKey(kPlus);
  EXPECT_EQ(field.text_element().GetText(), u"20");
  EXPECT_EQ(TakeCodes(), (std::vector{EventCode::kEditing, EventCode::kEditing}));
  // Stepping alone commits nothing, and the number is handed over only now.
  PressKey(kEnter);
  EXPECT_EQ(TakeNumbers(), std::vector<uint64_t>{20});
}

// Board code reads which of "+" and "-" made a live text field commit. Once typing has begun they
// are typed, as into a field that is not live: a host name or a GUID has them.
TEST_F(TextInputTest, PlusAndMinusCommitALiveTextWithTheirFlagAndAreTypedOnceTypingHasBegun) {
  auto& live =
      Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 20, 200, 30),
                                          Attributes({{kLiveCommit, true}})}),
            TextLimits{.minimum = 0, .maximum = 8}, ValueKind::kText, std::u16string(u"ab"));
  std::vector<uint64_t> flags_at_commit;
  // Takes the place of the callback from AddIn. The flags are read inside it because they are zero
  // again once the key has been dealt with.
  live.SetCallback([&](ControlOwner*, ControlEvent& event) {
    if (event.code == EventCode::kCommitted) flags_at_commit.push_back(Shared().key_step_flags);
  });
  App().SetFocus(&live.view());
  PressKey(kPlus);
  PressKey(kMinus);
  EXPECT_EQ(flags_at_commit, (std::vector<uint64_t>{kKeyStepPlus, kKeyStepMinus}));
  EXPECT_EQ(Shared().key_step_flags, 0U);
  EXPECT_EQ(live.text_element().GetText(), u"ab");
  // The first letter replaces the old "ab" in this live field. The plain field further down adds
  // to its text instead.
  Type(u"vorn");
  PressKey(kMinus);
  Type(u"pc");
  PressKey(kEnter);
  // Enter is the third commit after the two steps. The '-' in the middle of the name caused none
  // and left no flag behind.
  EXPECT_EQ(flags_at_commit.size(), 3U);
  EXPECT_EQ(flags_at_commit.back(), 0U);
  EXPECT_EQ(live.text_element().GetText(), u"vorn-pc");

  auto& plain =
      Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 80, 200, 30)}),
            TextLimits{.minimum = 0, .maximum = 8}, ValueKind::kText, std::u16string(u"ab"));
  App().SetFocus(&plain.view());
  PressKey(kPlus);
  PressKey(kMinus);
  EXPECT_EQ(plain.text_element().GetText(), u"ab+-");
}

TEST_F(TextInputTest, APasswordOnlyEverShowsItsMask) {
  auto& field =
      Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 20, 200, 30)}),
            TextLimits{.minimum = 0, .maximum = 8}, ValueKind::kPassword, SecretText(u"hunter"));
  EXPECT_EQ(field.text_element().GetText(), u"******");
  App().SetFocus(&field.view());
  // Each Backspace takes one character from the hidden entry, so six of them empty the mask of a
  // six-letter word.
  for (int i = 0; i < 6; ++i) PressKey(kBackspace);
  EXPECT_EQ(field.text_element().GetText(), u"");
  Type(u"ab");
  EXPECT_EQ(field.text_element().GetText(), u"**");
  std::vector<char16_t> heard;
  for (const Heard& event : TakeAll()) {
    // An erased character can be reported too, so those events are left out. What was typed
    // reaches the owner in clear, while the field shows only stars.
    if (event.code != EventCode::kErased && event.character) heard.push_back(*event.character);
  }
  EXPECT_EQ(heard, (std::vector<char16_t>{u'a', u'b'}));

  PressKey(kBackspace);
  PressKey(kBackspace);
  // Leaving with an empty entry gives up the change, and the six stars of the old password are
  // back.
  App().SetFocus(&AddIn<CTextInput>(desktop(), {Bounds(20, 80, 200, 30)}).view());
  EXPECT_EQ(field.text_element().GetText(), u"******");
}

TEST_F(TextInputTest, ATextOfTheWrongLengthIsRestoredSilently) {
  auto& field =
      Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 20, 200, 30)}),
            TextLimits{.minimum = 3, .maximum = 6}, ValueKind::kText, std::u16string(u"old"));
  App().SetFocus(&field.view());
  // Two Backspaces leave "o", one character where at least three are needed, so Enter brings "old"
  // back.
  PressKey(kBackspace);
  PressKey(kBackspace);
  PressKey(kEnter);
  EXPECT_EQ(field.text_element().GetText(), u"old");
  PressKey(kSpace);
  // "old new" would have seven characters with a maximum of six, so the last letter is not taken
  // and "old ne" is committed.
  Type(u"new");
  PressKey(kEnter);
  const auto events = TakeAll();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().text, u"old ne");
  // Neither the short nor the long text opened a box, which is for numbers out of range.
  EXPECT_EQ(invalid_range_boxes, 0);
}

TEST_F(TextInputTest, ALiveCommitThatTakesTheFocusAwayCommitsOrComplainsOnce) {
  auto& field = Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 20, 200, 30),
                                                    Attributes({{kLiveCommit, true}})}),
                      NumberRange{.minimum = 0, .maximum = 50}, ValueKind::kUint8, uint64_t{5});
  auto& other = AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 80, 200, 30)});
  field.SetCallback([&](ControlOwner*, ControlEvent& event) {
    events.emplace_back(event);
    // Moving the focus from inside the commit makes the field lose it while it is still
    // committing. That loss must not start a second commit.
    if (event.code == EventCode::kCommitted) App().SetFocus(&other.view());
  });
  App().SetFocus(&field.view());
  Type(u"42");
  EXPECT_EQ(field.text_element().GetText(), u"42");
  // Leaving the field is enough to commit what was typed, and the single 42 shows that it happened
  // once.
  App().SetFocus(&other.view());
  EXPECT_EQ(TakeNumbers(), std::vector<uint64_t>{42});
  EXPECT_FALSE(field.IsEditing());

  // The box takes the focus while the field is still refusing 99, which is above 50. Losing the
  // focus would judge the same text again, so the count of boxes must stay at one.
  while_box_shown = [&] { App().SetFocus(&other.view()); };
  App().SetFocus(&field.view());
  Type(u"99");
  PressKey(kEnter);
  EXPECT_EQ(invalid_range_boxes, 1);
  EXPECT_EQ(TakeNumbers(), std::vector<uint64_t>{});
  // The last accepted value comes back, not the 5 from the beginning.
  EXPECT_EQ(field.text_element().GetText(), u"42");
}

// The caret stands after what is typed, on the screen too, and only while the field has the focus.
TEST_F(TextInputTest, AFocusedFieldShowsItsCaretAfterTheText) {
  auto& field =
      Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 20, 240, 36)}),
            TextLimits{.minimum = 0, .maximum = 32}, ValueKind::kText, std::u16string(u""));
  auto& other =
      Field(AddIn<CTextInput>(desktop(), {theme::kTextInput, Bounds(20, 80, 240, 36)}),
            TextLimits{.minimum = 0, .maximum = 8}, ValueKind::kText, std::u16string(u"other"));
  const CView& caret = field.caret();
  // Settling first puts the caret on the screen. Looking for the text's colour inside its bounds
  // shows that it is really drawn and not merely marked visible.
  const auto caret_pixels = [&] {
    Settle();
    return CountPixels(caret.GetBounds(), field.text_element().view().GetForeground());
  };
  EXPECT_FALSE(caret.IsVisible());

  App().SetFocus(&field.view());
  ASSERT_TRUE(caret.IsVisible());
  EXPECT_GT(caret_pixels(), 0U);
  const int32_t empty_x = caret.GetAbsX();
  Type(u"usb");
  const int32_t typed_x = caret.GetAbsX();
  // Half of the measured width is a loose bound, so the test does not depend on the exact spacing
  // of the letters.
  EXPECT_GT(typed_x, empty_x + field.text_element().MeasureWidth() / 2);
  EXPECT_GT(caret_pixels(), 0U);
  SaveScreenshot("text_input_caret");
  PressKey(kBackspace);
  // With one of three letters gone the caret stands between its place after "usb" and its place in
  // the empty field.
  EXPECT_LT(caret.GetAbsX(), typed_x);
  EXPECT_GT(caret.GetAbsX(), empty_x);

  // However long the text, the caret stays inside the field.
  Type(u"a text much longer than the field is wide");
  EXPECT_LE(caret.GetBounds().right, field.view().GetBounds().right);

  App().SetFocus(&other.view());
  EXPECT_FALSE(caret.IsVisible());
  EXPECT_TRUE(other.caret().IsVisible());
  // A greyed field takes no typing, so it must show no caret even when the focus is put on it.
  field.SetState(ControlState::kGreyed);
  App().SetFocus(&field.view());
  EXPECT_FALSE(caret.IsVisible());
}

using DateEditorTest = EditorTest;

EFI_TIME Date(uint16_t year, uint8_t month, uint8_t day) {
  return EFI_TIME{.Year = year, .Month = month, .Day = day};
}

// Steps one field of an open editor, then sets.
EFI_TIME Stepped(CDateEditor& editor, EFI_TIME from, int field, std::vector<KeyAction> keys,
                 test::RunningToolkit& user) {
  // The editor has to be closed here, since the Enter below is meant to open it. The date set now
  // is the one the steps start from.
  editor.SetValue(from);
  App().SetFocus(&editor.view());
  user.PressKey(kEnter);
  // An editor opens on its first field, so a field's index is also the number of steps to the
  // right.
  for (int i = 0; i < field; ++i) user.PressKey(kRight);
  for (const KeyAction key : keys) user.PressKey(key);
  // Enter sets the date and closes the editor, which leaves it ready for the next call.
  user.PressKey(kEnter);
  // The value must hold an EFI_TIME here, as it has since the SetValue above, because the pointer
  // is not checked.
  return *std::get_if<EFI_TIME>(&editor.GetValue());
}

TEST_F(DateEditorTest, DaysFollowTheMonthAndTheLeapYears) {
  auto& editor = AddIn<CDateEditor>(desktop(), {theme::kDateTimeEditor, Bounds(20, 20, 176, 0)});
  editor.SetValueKind(ValueKind::kDate);
  // The fields stand in this order from left to right, and the numbers are passed to Stepped as
  // steps.
  constexpr int kDay = 0;
  constexpr int kMonth = 1;
  constexpr int kYear = 2;
  struct Case {
    EFI_TIME from;
    int field;
    std::vector<KeyAction> keys;
    EFI_TIME to;
  };
  // 2000 is a leap year because 400 divides it, while 2100 is not. A day goes round within its
  // month and does not touch the month. Changing the month or year lowers a day that no longer
  // exists, so 31 January becomes 28 February. A day of 40 goes to the first on the way up and to
  // the last on the way down.
  const Case cases[] = {
      {Date(2024, 2, 28), kDay, {kUp}, Date(2024, 2, 29)},
      {Date(2024, 2, 28), kDay, {kUp, kUp}, Date(2024, 2, 1)},
      {Date(2000, 2, 28), kDay, {kUp}, Date(2000, 2, 29)},
      {Date(2100, 2, 28), kDay, {kUp}, Date(2100, 2, 1)},
      {Date(2024, 3, 1), kDay, {kDown}, Date(2024, 3, 31)},
      {Date(2023, 1, 31), kMonth, {kUp}, Date(2023, 2, 28)},
      {Date(2024, 3, 31), kMonth, {kDown}, Date(2024, 2, 29)},
      {Date(2024, 2, 29), kYear, {kUp}, Date(2025, 2, 28)},
      {Date(2024, 4, 40), kDay, {kUp}, Date(2024, 4, 1)},
      {Date(2024, 4, 40), kDay, {kDown}, Date(2024, 4, 30)},
      {Date(2024, 14, 3), kMonth, {kUp}, Date(2024, 1, 3)},
  };
  for (const Case& each : cases) {
    const EFI_TIME got = Stepped(editor, each.from, each.field, each.keys, *this);
    EXPECT_EQ(std::tuple(got.Year, got.Month, got.Day),
              std::tuple(each.to.Year, each.to.Month, each.to.Day))
        << each.from.Year << "-" << int{each.from.Month} << "-" << int{each.from.Day};
  }
  // Opening, moving and closing are reported too, so only the commits are kept. There must be one
  // for each case.
  std::erase_if(events, [](const Heard& event) { return event.code != EventCode::kCommitted; });
  EXPECT_EQ(events.size(), std::size(cases));
}

// A step from the top of each range wraps, and each field keeps its own width.
TEST_F(DateEditorTest, TimeWrapsAtMidnightAndTheYearAtItsRange) {
  auto& clock = AddIn<CTimeEditor>(desktop(), {theme::kDateTimeEditor, Bounds(20, 20, 176, 0)});
  clock.SetValueKind(ValueKind::kTime);
  clock.SetValue(EFI_TIME{.Hour = 23, .Minute = 59, .Second = 59});
  App().SetFocus(&clock.view());
  PressKey(kEnter);
  ASSERT_TRUE(clock.IsOpen());
  for (size_t field = 0; field < CTimeEditor::kFields; ++field) {
    // Each field goes from its top back to zero by itself. If the minutes carried over, the hour,
    // which was stepped before them, would read 01.
    PressKey(kUp);
    PressKey(kRight);
  }
  // The first two fields are padded with a space on each side and the last has none, so a field
  // must not lose its padding when its number changes.
  EXPECT_EQ(clock.field(0).GetText(), u" 00 ");
  EXPECT_EQ(clock.field(1).GetText(), u" 00 ");
  EXPECT_EQ(clock.field(2).GetText(), u"00");
  PressKey(kEnter);
  const auto* time = std::get_if<EFI_TIME>(&clock.GetValue());
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(std::tuple(time->Hour, time->Minute, time->Second), std::tuple(0, 0, 0));

  auto& calendar = AddIn<CDateEditor>(desktop(), {theme::kDateTimeEditor, Bounds(20, 200, 176, 0)});
  calendar.SetValueKind(ValueKind::kDate);
  const EFI_TIME last_year = Date(2100, 6, 15);
  // The years run from 1990 to 2100, and both ends lead to each other.
  EXPECT_EQ(Stepped(calendar, last_year, 2, {kUp}, *this).Year, 1990);
  EXPECT_EQ(Stepped(calendar, Date(1990, 6, 15), 2, {kDown}, *this).Year, 2100);
  calendar.SetValue(last_year);
  // The focus is still on the calendar from the calls above, so Enter opens it.
  PressKey(kEnter);
  // Left from the first field goes round to the last, which is the year.
  PressKey(kLeft);
  PressKey(kUp);
  // Read from the field and not from the value, since the editor is still open and nothing has
  // been set.
  EXPECT_EQ(calendar.field(2).GetText(), u"1990");
}

// Set and Cancel report before the closing; Esc and a click elsewhere only close.
TEST_F(DateEditorTest, EachWayOfClosingSaysWhatItMeans) {
  auto& clock = AddIn<CTimeEditor>(desktop(), {theme::kDateTimeEditor, Bounds(20, 20, 176, 0)});
  clock.SetValueKind(ValueKind::kTime);
  clock.SetValue(EFI_TIME{.Hour = 8, .Minute = 30, .Second = 0});
  auto& elsewhere = AddBox(desktop(), {400, 400}, 100, 100, graphics::kBlack);
  App().SetFocus(&clock.view());
  const auto open_and = [&](const std::function<void()>& close) {
    PressKey(kEnter);
    EXPECT_TRUE(clock.IsOpen());
    // Drops what the opening reported, so the list that is returned begins with the closing.
    TakeAll();
    close();
    EXPECT_FALSE(clock.IsOpen());
    return TakeAll();
  };

  const auto set = open_and([&] { Click(clock.set_button().view()); });
  ASSERT_EQ(set.size(), 2U);
  EXPECT_EQ(set[0].code, EventCode::kCommitted);
  // The popup is closed after the commit is reported, so an owner hears of the new time first.
  EXPECT_EQ(set[1].code, EventCode::kTick);
  EXPECT_EQ(set[1].number, kPopupClosed);

  const auto cancel = open_and([&] { Click(clock.cancel_button().view()); });
  ASSERT_EQ(cancel.size(), 2U);
  // Cancel comes with the same code as Set, so the code alone does not tell the owner which button
  // was used.
  EXPECT_EQ(cancel[0].code, EventCode::kCommitted);
  EXPECT_FALSE(cancel[0].number.has_value());
  EXPECT_EQ(cancel[1].number, kPopupClosed);

  for (const auto& close : std::initializer_list<std::function<void()>>{
           [&] { PressKey(kEscape); }, [&] { Click(elsewhere); }}) {
    const auto heard = open_and(close);
    // Without a button there is no commit, and the tick that says the popup has closed is all the
    // owner gets.
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].code, EventCode::kTick);
    EXPECT_EQ(heard[0].number, kPopupClosed);
  }
}

using CalendarTest = EditorTest;

TEST_F(CalendarTest, FollowsTheClockAndReportsUnlessGreyed) {
  // One second before midnight, so that a short wait changes time, date and weekday together.
  ASSERT_OK(firmware.real_time_clock().Set(
      {.Year = 2013, .Month = 1, .Day = 1, .Hour = 23, .Minute = 59, .Second = 59}));
  auto& clock = AddIn<CCalendar>(desktop(), {theme::kCalendar, Bounds(20, 20, 170, 36)});
  EXPECT_EQ(clock.date_text(), u"20130101");
  EXPECT_EQ(clock.weekday_text(), u"Tuesday");
  EXPECT_EQ(clock.time_text(), u"23:59");
  // One and a half seconds reach past midnight and leave half a second to spare for the update.
  Advance(1500ms);
  // The date is first shown as year, month and day without separators, and after the update as
  // month, day and year with slashes.
  EXPECT_EQ(clock.date_text(), u"01/02/2013");
  EXPECT_EQ(clock.weekday_text(), u"Wednesday");
  EXPECT_EQ(clock.time_text(), u"00:00");

  // A click on the view, a click on its button and Enter each count as one commit, which makes the
  // three expected below.
  Click(clock.view());
  Click(clock.button().view());
  App().SetFocus(&clock.view());
  PressKey(kEnter);
  EXPECT_EQ(TakeCodes(), (std::vector<EventCode>(3, EventCode::kCommitted)));
  clock.SetState(ControlState::kGreyed);
  Click(clock.view());
  Click(clock.button().view());
  EXPECT_EQ(TakeCodes(), std::vector<EventCode>{});
  // The state is handed on to the button, which could otherwise still be clicked by itself.
  EXPECT_EQ(clock.button().GetState(), ControlState::kGreyed);
}

}  // namespace
}  // namespace vorn::toolkit
