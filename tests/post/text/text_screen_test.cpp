// The text screen and the window of POST messages, as the console sees them, and the input that
// the text loops poll.

#include "post/text/message_window.h"
#include "post/text/text_drawing.h"
#include "post/text/text_input.h"
#include "post/text/text_layout.h"
#include "tests/firmware/firmware_test.h"

using namespace std::chrono_literals;

namespace vorn::post {
namespace {

using Lines = std::vector<std::u16string>;

// Draws into the screen's cell buffer, flushes it and compares the text and attributes that reach
// a simulated console; further tests cover the message window, polled input and number parsing.
// Drawing changes cells, and a flush then sends the differences in rows marked dirty, so a test
// looks at Cell for what was drawn and at the console for what was sent. The screen starts with
// 100 columns and 31 rows, on which the row and column numbers below rest.
constexpr uint8_t kBlue = TextAttribute(EFI_WHITE, EFI_BLUE);

class TextScreenTest : public test::FirmwareTest {
 protected:
  TextScreenTest() {
    EXPECT_OK(AllocateScreenBuffers());
    Flush();
  }

  // What the console is sent.
  std::u16string Flush() {
    console.sent.clear();
    // Drawing a string does not mark its row, and a flush passes over unmarked rows. Marking them
    // all does not resend them all, as unchanged cells are still left out.
    MarkRowsDirty(ScreenRows() - 1, 0);
    FlushScreen();
    return console.sent;
  }

  // The cell as drawn, which the console may not have received yet.
  static const TextCell& Cell(size_t column, size_t row) {
    return TextScreen().active[CellIndex(column, row)];
  }

  // Both ends are included, and each number takes a line of its own.
  static void PrintLines(int first, int last) {
    for (int i = first; i <= last; ++i) PrintPostMessage(WideSPrint(u"%d", i), PrintMode::kMessage);
  }

  test::TextConsole& console = firmware.console();
};

// Ticks that are waiting come before a key, and an action stays until it is cleared.
using TextActionTest = test::FirmwareTest;

TEST_F(TextActionTest, ATickComesBeforeAKeyAndEachStaysUntilCleared) {
  auto action = *TextAction::Create();
  EXPECT_EQ(action->GetAction(), EFI_UNSUPPORTED) << "neither a key nor a tick";
  firmware.keyboard().Press(test::kEnterKey);
  firmware.Advance(250ms);
  ASSERT_OK(action->GetAction());
  EXPECT_EQ(action->kind, InputKind::kTimer);
  // Ticks that pile up arrive as one action with a count, not as one action each.
  EXPECT_GE(action->ticks, 2U);
  ASSERT_OK(action->GetAction());
  EXPECT_EQ(action->kind, InputKind::kTimer) << "not yet cleared";
  action->ClearAction();
  ASSERT_OK(action->GetAction());
  EXPECT_EQ(action->kind, InputKind::kKey);
  EXPECT_EQ(action->key.character, CHAR_CARRIAGE_RETURN);
}

// Were ticks to come first every time, a loop slower than the tick's period would never get to a
// key.
TEST_F(TextActionTest, AfterATickAWaitingKeyComesFirstThoughMoreTicksCameMeanwhile) {
  auto action = *TextAction::Create();
  firmware.keyboard().Press(test::kEnterKey);
  firmware.Advance(250ms);
  ASSERT_OK(action->GetAction());
  EXPECT_EQ(action->kind, InputKind::kTimer);
  action->ClearAction();
  firmware.Advance(250ms);  // A pass of the loop that outlasted the tick's period.
  ASSERT_OK(action->GetAction());
  EXPECT_EQ(action->kind, InputKind::kKey);
  action->ClearAction();
  ASSERT_OK(action->GetAction());
  EXPECT_EQ(action->kind, InputKind::kTimer) << "the ticks that came meanwhile are kept";
  EXPECT_GE(action->ticks, 2U);
}

TEST_F(TextScreenTest, OnlyWhatChangedIsSent) {
  EXPECT_EQ(Flush(), u"");
  DrawStringAt(50, 3, u"x", kKeepAttribute);
  EXPECT_EQ(Flush(), u"x");
  EXPECT_EQ(console.At(50, 3).character, u'x');

  DrawStringAt(2, 3, u"y", kKeepAttribute);
  // The two unchanged blanks before the y are sent again, while the 50 before the x above were
  // skipped by a cursor move, which does not show in the sent text.
  EXPECT_EQ(Flush(), u"  y");  // Cheaper than moving the cursor.

  DrawStringAt(50, 4, u"z", kKeepAttribute);
  console.sent.clear();
  // Flush would mark the row, so the screen is flushed directly here.
  FlushScreen();
  EXPECT_EQ(console.sent, u"") << "the row was not marked";
}

TEST_F(TextScreenTest, AFullRepaintSparesTheLastCell) {
  DrawStringAt(0, 0, std::u16string(4000, u'#'), kBlue);
  // 100 by 31 is 3100 cells. The last is held back, since writing it would scroll the console.
  EXPECT_EQ(Flush(), std::u16string(3099, u'#'));

  SavedScreen saved = SaveScreen();
  ClearScreen();
  console.sent.clear();
  // Restoring sends the cells by itself, with no flush after it.
  RestoreScreen(std::move(saved));
  EXPECT_EQ(console.sent, std::u16string(3099, u'#'));
  EXPECT_EQ(console.At(98, 30).attribute, kBlue);

  // The character needs columns 98 and 99, so a blank goes out in its place.
  DrawStringAt(98, 30, u"日", kBlue);  // Its second half would be the last cell.
  EXPECT_EQ(Flush(), u" ");
  EXPECT_EQ(console.scrolls, 0U);
}

TEST_F(TextScreenTest, WideCharactersAreSentOnceAndErasedWhole) {
  // The markers U+FFF1 and U+FFF0 switch to wide and narrow characters and take no cells: the two
  // wide ones fill columns 40 to 43 and the a lands at 44.
  DrawStringAt(40, 2, u"\uFFF1日本\uFFF0a", kKeepAttribute);
  EXPECT_EQ(Cell(44, 2).character, u'a');
  EXPECT_EQ(Flush(), u"日本a");
  DrawStringAt(40, 2, u"b", kKeepAttribute);
  // The b covers the first half of a wide character, so its other half at 41 is blanked too. The
  // fill below does the reverse: it starts on a second half at 43 and blanks 42.
  EXPECT_EQ(Flush(), u"b ");

  FillRect({43, 2, 4, 1}, kBlue);
  EXPECT_EQ(Cell(42, 2).character, u' ');
}

TEST_F(TextScreenTest, TheSameBoxShowsAgainAfterTheConsoleWasCleared) {
  const std::function<void()> kClears[] = {ClearScreen, [] { EXPECT_OK(SetTextMode()); }};
  for (const auto& clear : kClears) {
    // The second round draws an identical box. If clearing did not also forget what had been sent,
    // its cells would count as unchanged and stay missing.
    for (int round = 0; round < 2; ++round) {
      clear();
      DrawFrame({85, 26, 4, 3}, kBlue, {.box = true, .shadow = true});
      Flush();
      ASSERT_EQ(console.columns(), 100U);
      EXPECT_EQ(console.Row(26).substr(85), u"┌──┐");
      EXPECT_EQ(console.Row(27).substr(85), u"│  │");
      EXPECT_EQ(console.Row(28).substr(85), u"└──┘");
      EXPECT_EQ(console.At(88, 28).attribute, kBlue);
      // The shadow reaches two columns right of the box and one row below it: 88 + 2 and 28 + 1.
      EXPECT_EQ(console.At(90, 29).attribute, 0);
    }
  }
}

TEST_F(TextScreenTest, ASizeThatTheConsoleLacksFallsBack) {
  SetScreenSize(90, 30);
  EXPECT_OK(SetTextMode());
  EXPECT_EQ(console.columns(), 80U);
  // The screen's own size must follow the mode in use, or later drawing would count in rows of 90
  // cells.
  EXPECT_EQ(ScreenColumns(), 80U);
  EXPECT_EQ(ScreenRows(), 24U);
}

TEST_F(TextScreenTest, ColorSequencesTakeNoCells) {
  DrawStringAt(0, 0, u"a\x1B[1;34;40mb\x1B[mc", kBlue);
  Flush();
  EXPECT_EQ(console.Row(0), u"abc");
  EXPECT_EQ(Cell(0, 0).attribute, kBlue);
  // Bold blue on black gives light blue, and the empty sequence goes back to the attribute passed
  // in, not to a fixed default.
  EXPECT_EQ(Cell(1, 0).attribute, EFI_LIGHTBLUE);
  EXPECT_EQ(Cell(2, 0).attribute, kBlue);
  EXPECT_EQ(Cell(3, 0), TextCell());
}

TEST_F(TextScreenTest, FillRectSparesTheLastRowAndColumn) {
  FillRect({0, 0, 500, 500}, kBlue);
  // A rectangle that starts off the screen draws nothing.
  FillRect({200, 200, 5, 5}, 0);
  EXPECT_EQ(Cell(98, 29).attribute, kBlue);
  EXPECT_EQ(Cell(99, 29), TextCell());
  EXPECT_EQ(Cell(98, 30), TextCell());
}

TEST_F(TextScreenTest, TextsAreAlignedAndCutByCells) {
  DrawAlignedString(0, 10, 0, TextAlignment::kCenter, u"abc", kBlue);
  DrawAlignedString(0, 10, 1, TextAlignment::kRight, u"abc", kBlue);
  // The first two numbers are a start column and the column after the end, so 1 and 5 leave four
  // cells and the text is cut to "abcd". In the next call five cells hold two wide characters, as
  // a third would need six.
  DrawAlignedString(1, 5, 2, TextAlignment::kCenter, u"abcdefg", kBlue);
  DrawAlignedString(0, 5, 3, TextAlignment::kCenter, u"日本語", kBlue);
  DrawWrappedText({2, 4, 4, 2}, u"one two six", kBlue);
  Flush();
  const Lines expected = {u"   abc", u"       abc", u" abcd", u"日本", u"  one", u"  two", u""};
  for (size_t row = 0; row < expected.size(); ++row) EXPECT_EQ(console.Row(row), expected[row]);
}

TEST_F(TextScreenTest, WrapsAtBlanksAndCarriesColors) {
  // A line that breaks at a blank needs room for that blank: "one two" fits in 8 but not in 7,
  // while "two six" at the end fits in 7. A width too small for a character still takes one per
  // line. A colour sequence is repeated on later lines until another replaces it, but the overlong
  // one is not carried.
  const std::tuple<std::u16string, size_t, Lines> kCases[] = {
      {u"one two six", 8, {u"one two", u"six"}},
      {u"one two six", 7, {u"one", u"two six"}},
      {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
      {u"a\r\nb\n\nc\rd", 9, {u"a", u"b", u"", u"c", u"d"}},
      {u"日本", 1, {u"日", u"本"}},
      {u"ab", 0, {u"a", u"b"}},
      {u"\x1B[1;31;40ma\nb\n\x1B[mc", 20, {u"\x1B[1;31;40ma", u"\x1B[1;31;40mb", u"\x1B[mc"}},
      {u"\x1B[1111111111111111m\nb", 30, {u"\x1B[1111111111111111m", u"b"}},
  };
  for (const auto& [text, width, lines] : kCases) {
    EXPECT_EQ(WrapText(text, width), lines) << Narrow(text);
  }
}

TEST_F(TextScreenTest, EarlyMessagesMoveBelowTheLogoAsFarAsTheyFit) {
  console.sent.clear();
  PrintLines(1, 25);
  EXPECT_EQ(console.sent, u"");

  MovePostMessageWindow(10);
  // Rows 10 to 30 hold 21 of the 25 lines, so 5 is the first kept. The cursor rests one past the
  // last row, and the next message scrolls first.
  EXPECT_EQ(MessageWindow().cursor_row, 31U);
  Flush();
  EXPECT_EQ(console.Row(0), u"");
  EXPECT_EQ(console.Row(10), u"5");
  EXPECT_EQ(console.Row(30), u"25");

  // Later ones go below the last, down to the screen's last row.
  PrintLines(26, 27);
  EXPECT_EQ(console.Row(10), u"7");
  EXPECT_EQ(console.Row(28), u"25");
  EXPECT_EQ(console.Row(29), u"26");
  EXPECT_EQ(console.Row(30), u"27");
}

TEST_F(TextScreenTest, TheWindowScrollsWithinASmallScreen) {
  PrintLines(1, 3);
  // The reflow to 80 columns comes before the size changes, and the three early lines survive
  // both.
  ReflowScreenColumns(80);
  SetScreenSize(80, 24);
  EXPECT_OK(SetTextMode());
  MovePostMessageWindow(4);
  EXPECT_EQ(console.Row(6), u"3");
  EXPECT_EQ(MessageWindow().bottom_row, 23U);

  PrintLines(4, 39);
  PrintPostMessage(u"40\n41", PrintMode::kMessage);
  // Rows 4 to 23 hold the last 20 of 41 lines, 22 to 41, so the number is the row plus 18.
  for (size_t row = 4; row < 24; ++row) EXPECT_EQ(console.Row(row), WideSPrint(u"%d", row + 18));
}

TEST_F(TextScreenTest, PrintsContinueBreakAndOverwrite) {
  MovePostMessageWindow(0);
  PrintPostMessage(u"Disk ", PrintMode::kAtCursor);
  PrintPostMessage(u"ready.", PrintMode::kAtCursor);
  EXPECT_EQ(MessageWindow().cursor_column, 11U);
  // The line break ends the first line; the lone carriage return goes back to column 0, where 99
  // covers the 10 and leaves the percent sign.
  PrintPostMessage(u"\r\n10%\r99", PrintMode::kMessage);
  // Messages wrap at 80 columns even on this screen of 100.
  PrintPostMessage(std::u16string(80, u'x') + u"yz", PrintMode::kMessage);
  const Lines expected = {u"Disk ready.", u"99%", std::u16string(80, u'x'), u"yz"};
  for (size_t row = 0; row < expected.size(); ++row) EXPECT_EQ(console.Row(row), expected[row]);
  EXPECT_EQ(MessageWindow().cursor_row, 4U);
}

TEST(StringToNumberTest, ReadsTheLeadingDigitsOfItsBase) {
  EXPECT_EQ(StringToNumber(u"12f", NumberBase::kDecimal), 12U);
  EXPECT_EQ(StringToNumber(u"1Fg", NumberBase::kHexadecimal), 31U);
  // The result is unsigned, so a negative number comes back as its two's complement and is cast to
  // be compared.
  EXPECT_EQ(static_cast<int64_t>(StringToNumber(u"-12", NumberBase::kSignedDecimal)), -12);
  // A base outside the named ones gives 0, even for valid digits.
  EXPECT_EQ(StringToNumber(u"12", NumberBase{8}), 0U);
}

}  // namespace
}  // namespace vorn::post
