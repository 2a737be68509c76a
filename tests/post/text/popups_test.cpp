// The text console's boxes, menus and edit pop-up as other drivers reach them through
// PostFlowProtocol, looked at on the console itself.
#include <gmock/gmock.h>

#include "driver/configuration.h"
#include "engine/core/flow_state.h"
#include "engine/flow/ports.h"
#include "engine/flow/post_flow_protocol.h"
#include "engine/strings/hii_strings.h"
#include "platform/base/format.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/services.h"
#include "post/core/graphics_screen.h"
#include "post/text/app/screen_layout.h"
#include "post/text/edit_box.h"
#include "post/text/text_drawing.h"
#include "post/text/text_screen.h"
#include "resources/strings/common.h"
#include "resources/strings/prompts.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::post {
namespace {

using test::CharacterKey;
using test::kEnterKey;
using test::kEscapeKey;
using test::ScanKey;

// Queues keys, opens a box, menu or edit pop-up, mostly through PostFlowProtocol, and checks the
// answer and what the emulated console shows. A call that waits for keys returns once it has its
// outcome, so the keys are queued first; where the screen has to be seen while a menu or form is
// open, a callback running inside the call copies it. EditPopupTest builds on the same fixture for
// forms of text fields. Whether a closed box gives back the screen below depends on the flow
// state, so tests that look at this set it beforehand.
class PopupsTest : public test::EngineTest {
 protected:
  PopupsTest() {
    driver::BindPostPorts();
    EXPECT_OK(AllocateScreenBuffers());
    engine::Flow().StartPostFlow();
  }

  void Press(std::initializer_list<KeyRecord> keys) {
    for (const KeyRecord& key : keys) firmware.keyboard().Press(key);
  }

  // The console's row that holds the text, or -1.
  int RowOf(std::u16string_view text) const {
    // Searches from the top, so text found on several rows gives the uppermost; callers compare
    // with 0 to tell a hit from -1.
    for (size_t row = 0; row < console.rows(); ++row) {
      if (console.Row(row).find(text) != std::u16string::npos) return static_cast<int>(row);
    }
    return -1;
  }

  uint8_t MessageBox(MessageBoxType type, std::initializer_list<KeyRecord> keys) {
    Press(keys);
    // 0x77 is no button's index, so an answer that was never written stands out.
    uint8_t answer = 0x77;
    EXPECT_OK(post.DisplayPostMessageBox(u"Title", u"Proceed with the change?", type, &answer));
    // Every queued key must have been read, which catches a box that closes one key too early.
    EXPECT_EQ(firmware.keyboard().unread(), 0U);
    return answer;
  }

  PostFlowProtocol& post = engine::PostFlowInterface();
  test::TextConsole& console = firmware.console();
};

TEST_F(PopupsTest, AYesNoBoxIsCentredAndAnswersWithTheChosenButton) {
  const KeyRecord right = ScanKey(SCAN_RIGHT);
  // The second Right finds no third button and stays on No, so the answer is 1 and not a wrapped
  // 0.
  EXPECT_EQ(MessageBox(BoxType(MessageBoxButtons::kYesNo), {right, right, kEnterKey}), 1);
  const int row = RowOf(u"Proceed with the change?");
  ASSERT_GT(row, 0);
  // A centred box has as many columns to its left as to its right, so the columns of its two
  // borders add up to the index of the last column: in 80 columns, borders at 20 and 59 give 79.
  EXPECT_EQ(console.Row(row).find(u'\u2502') + console.Row(row).rfind(u'\u2502'),
            console.columns() - 1)
      << Narrow(console.Screen());
  EXPECT_NE(console.Screen().find(u"Yes"), std::u16string::npos);
  EXPECT_NE(console.Screen().find(u"No"), std::u16string::npos);

  // The same box again is drawn again, and opens on its first button.
  ClearScreen();
  // With Enter alone the answer is 0, so the No chosen last time was not remembered.
  EXPECT_EQ(MessageBox(BoxType(MessageBoxButtons::kYesNo), {kEnterKey}), 0);
  EXPECT_TRUE(console.Shows(u"Proceed with the change?"));
}

// Setup's change of the graphics mode leaves the console's grid where it was placed for the old
// one; the next box has it placed afresh, once, so that it is centred on the screen as at POST.
TEST_F(PopupsTest, ABoxAfterSetupChangedTheGraphicsModeHasTheGridPlacedAfresh) {
  firmware.display().SetModes({{800, 600}, {1024, 768}});
  ASSERT_TRUE(LocateGraphicsOutput());
  EXPECT_OK(SetTextMode());
  const auto sets_for_a_box = [&] {
    const size_t before = console.mode_sets;
    MessageBox(BoxType(MessageBoxButtons::kOk), {kEnterKey});
    return console.mode_sets - before;
  };
  EXPECT_EQ(sets_for_a_box(), 0U) << "the mode is the one the console placed its grid for";

  constexpr uint32_t kDesignMode = 1;
  SetGraphicsModeUnderConsole(firmware.display(), kDesignMode);
  EXPECT_GT(sets_for_a_box(), 0U);
  EXPECT_TRUE(console.Shows(u"Proceed with the change?"));
  // The console's width and the width the layout code works with must agree again, or boxes would
  // be centred for the wrong screen.
  EXPECT_EQ(console.columns(), ScreenColumns());
  EXPECT_EQ(sets_for_a_box(), 0U) << "placed once";

  // Back to the grid's own mode: nothing to place.
  SetGraphicsModeUnderConsole(firmware.display(), 0);
  EXPECT_OK(SetTextMode());
  // Goes to the other mode and back, so what counts is the mode at the time of the next box, not
  // that a change took place.
  SetClosestGraphicsMode({1024, 768});
  SetClosestGraphicsMode({800, 600});
  EXPECT_EQ(sets_for_a_box(), 0U);
}

TEST_F(PopupsTest, EscAnswersOneAndOnlyBoxesWithButtonsTakeEnter) {
  const struct {
    MessageBoxButtons buttons;
    std::initializer_list<KeyRecord> keys;
    uint8_t answer;
  } cases[] = {
      {MessageBoxButtons::kOk, {kEscapeKey}, 1},
      {MessageBoxButtons::kOk, {ScanKey(SCAN_RIGHT), kEnterKey}, 0},
      {MessageBoxButtons::kNone, {kEnterKey, kEscapeKey}, 1},
      {MessageBoxButtons::kOkCancel, {ScanKey(SCAN_LEFT), kEnterKey}, 0},
      // Custom buttons without labels, and kinds past the progress bar, are a single Ok.
      {MessageBoxButtons::kCustom, {ScanKey(SCAN_RIGHT), kEnterKey}, 0},
      {MessageBoxButtons{9}, {ScanKey(SCAN_RIGHT), kEnterKey}, 0},
  };
  // With a single button Right has nowhere to go, so Enter gives 0 even after it. In the box
  // without buttons Enter is read and ignored, and the Esc behind it ends the box with 1.
  for (const auto& c : cases) {
    EXPECT_EQ(MessageBox(BoxType(c.buttons), c.keys), c.answer) << int(c.buttons);
  }
}

TEST_F(PopupsTest, WithoutTheCoresKeyProtocolTheStandardInputIsRead) {
  firmware.Remove<VendorKeyCodeProtocol>();
  EXPECT_EQ(MessageBox(BoxType(MessageBoxButtons::kYesNo), {ScanKey(SCAN_RIGHT), kEnterKey}), 1);
}

TEST_F(PopupsTest, AShortMessageStillLeavesRoomForBothButtons) {
  Press({kEnterKey});
  uint8_t answer = 0;
  // The message is three characters wide, less than the two buttons need, so the box has to take
  // its width from the buttons.
  ASSERT_OK(post.DisplayPostMessageBox(u"", u"Go?", BoxType(MessageBoxButtons::kYesNo), &answer));
  const int row = RowOf(u"Yes");
  ASSERT_GT(row, 0);
  const std::u16string line = console.Row(row);
  // 3 is the length of "Yes"; strictly less means at least one free cell between the labels.
  EXPECT_LT(line.find(u"Yes") + 3, line.find(u"No")) << Narrow(console.Screen());
}

TEST_F(PopupsTest, AMessageTallerThanTheScreenKeepsItsBoxAndButtonOnTheScreen) {
  std::u16string message;
  for (int line = 1; line <= 60; ++line) message += WideSPrint(u"Line %d\n", line);
  Press({kEnterKey});
  uint8_t answer = 0x77;
  ASSERT_OK(post.DisplayPostMessageBox(u"Title", message.c_str(), BoxType(MessageBoxButtons::kOk),
                                       &answer));
  EXPECT_EQ(answer, 0);
  const int title = RowOf(u"Title");
  const int button = RowOf(u"Ok");
  ASSERT_GE(title, 0) << Narrow(console.Screen());
  EXPECT_NE(console.Row(title).find(u'\u250C'), std::u16string::npos) << "the top border";
  EXPECT_GT(button, title);
  // The button sits on the last row inside the box, so the border is the next row down.
  EXPECT_NE(console.Row(button + 1).find(u'\u2518'), std::u16string::npos) << "the bottom border";
  EXPECT_GE(RowOf(u"Line 1"), 0);
  EXPECT_EQ(RowOf(u"Line 60"), -1) << "what does not fit is left out";
}

TEST_F(PopupsTest, HotKeysEndABoxBeforeItsOwnKeys) {
  // Esc is a key the box handles by itself, with answer 1; listed as a hot key it must be caught
  // first.
  const MessageBoxHotKey hot_keys[] = {{SCAN_F1, 0, 0}, {SCAN_ESC, 0, 0}};
  Press({kEscapeKey});
  uint8_t answer = 0x77;
  MessageBoxHotKey pressed{};
  ASSERT_OK(post.DisplayPostMessageBoxWithButtons(u"Title", u"Text", u"F1: Help",
                                                  MessageBoxKind::kWarning, MessageBoxButtons::kOk,
                                                  nullptr, 0, hot_keys, 2, &answer, &pressed));
  EXPECT_EQ(pressed.scan_code, SCAN_ESC);
  // A hot key is reported in pressed alone, and answer keeps what the caller put there.
  EXPECT_EQ(answer, 0x77);

  const EFI_STRING_ID labels[5] = {strings::kOk, strings::kOk, strings::kOk, strings::kOk,
                                   strings::kOk};
  // No key is queued for the next three calls, so each has to be refused before it waits for one.
  EXPECT_EQ(
      post.DisplayPostMessageBoxWithButtons(u"T", u"M", nullptr, {}, MessageBoxButtons::kCustom,
                                            labels, 5, nullptr, 0, &answer, nullptr),
      EFI_UNSUPPORTED);
  EXPECT_EQ(
      post.DisplayPostMessageBoxWithButtons(u"T", u"M", nullptr, {}, MessageBoxButtons::kCustom,
                                            nullptr, 0, nullptr, 0, &answer, nullptr),
      EFI_INVALID_PARAMETER);
  EXPECT_EQ(
      post.DisplayPostMessageBoxWithButtons(nullptr, u"M", nullptr, {}, MessageBoxButtons::kOk,
                                            nullptr, 0, nullptr, 3, &answer, nullptr),
      EFI_INVALID_PARAMETER);

  // Custom labels are chosen by their place; a box without buttons ends at any key.
  Press({ScanKey(SCAN_RIGHT), ScanKey(SCAN_RIGHT), ScanKey(SCAN_RIGHT), kEnterKey});
  // Three Rights on three buttons stop at the last one, index 2.
  ASSERT_OK(post.DisplayPostMessageBoxWithButtons(u"T", u"M", nullptr, {},
                                                  MessageBoxButtons::kCustom, labels, 3, nullptr, 0,
                                                  &answer, nullptr));
  EXPECT_EQ(answer, 2);
  Press({CharacterKey(u'x')});
  answer = 0x77;
  ASSERT_OK(post.DisplayPostMessageBoxWithButtons(u"T", u"M", nullptr, {}, MessageBoxButtons::kNone,
                                                  nullptr, 0, nullptr, 0, &answer, nullptr));
  // A box without buttons has no answer to give, so the marker stays although the call succeeds.
  EXPECT_EQ(answer, 0x77);
}

// Kind 1 is blue on grey. A box that clears the screen while setup runs puts back the screen it
// was opened over; one opened while booting clears the graphics screen too.
TEST_F(PopupsTest, TheBoxesLookAndWhatTheyLeaveOfTheScreen) {
  using engine::PostFlowState;
  const auto show = [this](uint32_t kind) {
    Press({kEnterKey});
    uint8_t answer = 0;
    ASSERT_OK(post.DisplayPostMessageBoxWithButtons(u"Boxed", u"Text", nullptr,
                                                    MessageBoxKind(kind), MessageBoxButtons::kOk,
                                                    nullptr, 0, nullptr, 0, &answer, nullptr));
  };
  engine::Flow().ShowTextPostScreen();
  show(1);
  const auto& cells = TextScreen().active;
  // The first B on the screen is taken as the start of "Boxed", since the call passes no other
  // text that has one.
  const auto title = std::ranges::find(cells, u'B', &TextCell::character);
  ASSERT_NE(title, cells.end());
  EXPECT_EQ(title->attribute, TextAttribute(EFI_BLUE, EFI_LIGHTGRAY));

  engine::Flow().EnterGraphicalSetup();
  // A mark in the corner, away from the centred box, which can only be there after the clearing if
  // the screen was put back.
  DrawStringAt(0, 0, u"Under", kKeepAttribute);
  show(kMessageBoxClearsScreen);
  EXPECT_EQ(TextScreen().active[CellIndex(0, 0)].character, u'U');

  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = LocateGraphicsOutput();
  ASSERT_TRUE(graphics);
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL white{0xFF, 0xFF, 0xFF, 0};
  // White pixels in the corner give the last check something to lose. The read that follows proves
  // they were drawn, since a black corner at the end would otherwise mean nothing.
  ASSERT_OK(graphics->Blt(graphics, &white, EfiBltVideoFill, 0, 0, 0, 0, 16, 16, 0));
  ASSERT_NE(firmware.display().Pixel(0, 0), 0U);
  // The next box is of kind 0, without kMessageBoxClearsScreen, so the clearing comes from the
  // flow state.
  engine::Flow().StartBooting();
  show(0);
  EXPECT_EQ(firmware.display().Pixel(0, 0), 0U);
}

TEST_F(PopupsTest, TheProgressBoxFillsByWholeStepsAndForgetsItsHandle) {
  // The handle goes both ways: creation fills it, updates pass it back, and closing sets it to
  // null.
  void* box = nullptr;
  ASSERT_OK(post.DisplayPostTextBox(TextBoxOperation::kCreate, u"Flashing",
                                    u"Writing the image to the flash part", u"Do not switch off", 0,
                                    &box, nullptr));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(console.Shows(u"0%"));
  for (const char16_t* message : {u"Block 1", u"Block 2", u"Block 3"}) {
    ASSERT_OK(post.DisplayPostTextBox(TextBoxOperation::kUpdate, nullptr, message, nullptr, 50,
                                      &box, nullptr));
  }
  EXPECT_TRUE(console.Shows(u"50%"));
  EXPECT_TRUE(console.Shows(u"Block 3"));
  // The message lives in one string of the engine that each update overwrites; a new string for
  // each would pile up over many updates.
  EXPECT_EQ(engine::OwnText(strings::kProgressMessage), u"Block 3") << "one string for all";
  const int bar = RowOf(u"\u2588");
  ASSERT_GT(bar, 0);
  EXPECT_EQ(std::ranges::count(console.Row(bar), u'\u2588'), 17) << Narrow(console.Screen());

  ASSERT_OK(post.DisplayPostTextBox(TextBoxOperation::kClose, nullptr, nullptr, nullptr, 0, &box,
                                    nullptr));
  EXPECT_EQ(box, nullptr);
  // Not null, but no open box either: the address of a local variable serves as a handle that no
  // create call gave out.
  void* stale = &box;
  EXPECT_EQ(post.DisplayPostTextBox(TextBoxOperation::kUpdate, nullptr, nullptr, nullptr, 5, &stale,
                                    nullptr),
            EFI_UNSUPPORTED);
}

TEST_F(PopupsTest, ASecondTimedMessageCancelsTheFirstOnesTimer) {
  // Only in setup does a box put back what was under it.
  engine::Flow().EnterGraphicalSetup();
  EFI_EVENT first = nullptr;
  // The event comes back while the box is still showing, so this call does not wait for the two
  // seconds to pass.
  ASSERT_OK(post.DisplayPostTimedMessage(u"Note", u"First", 2, &first));
  EXPECT_NE(first, nullptr);
  EXPECT_TRUE(console.Shows(u"First"));
  // With a timeout of 0 the box stays until another replaces it, and the event pointer may be
  // null.
  ASSERT_OK(post.DisplayPostTimedMessage(u"Note", u"Second", 0, nullptr));
  EXPECT_FALSE(console.Shows(u"First"));
  // Three seconds lie past the first box's two, so a timer left running would have fired by now.
  firmware.Advance(std::chrono::seconds(3));
  EXPECT_TRUE(console.Shows(u"Second")) << "the first timer closed the second box";

  ASSERT_OK(post.DisplayPostTimedMessage(u"Note", u"Third", 1, nullptr));
  EXPECT_TRUE(console.Shows(u"Third"));
  firmware.Advance(std::chrono::seconds(2));
  EXPECT_FALSE(console.Shows(u"Third"));
  EXPECT_FALSE(console.Shows(u"Second"));
}

// 40 items, every fifth a separator, one of them greyed.
std::vector<PopupMenuItem> LongMenu() {
  std::vector<PopupMenuItem> items(40);
  for (size_t i = 0; i < items.size(); ++i) {
    // Separators fall on 4, 9 and so on up to 39, so the last entry that can be chosen is 38.
    items[i].string_id = i % 5 == 4 ? PopupMenuItem::kSeparator : strings::kProgressTitle;
  }
  items[1].kind = PopupMenuItemKind::kGreyed;
  return items;
}

// The engine's boot menu and the text setup's boot-now control ask for the wide layout through
// the port, even when the console was left in its narrow mode.
TEST_F(PopupsTest, TheEnginesLayoutRequestTakesTheWideScreenAndItsPromptColumn) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut;
  // Mode 0 is the 80 by 25 mode that UEFI requires of every text console.
  ASSERT_OK(out->SetMode(out, 0));
  ASSERT_EQ(console.columns(), 80u);
  Port<engine::TextPopupsPort>().SetupScreenLayout();
  EXPECT_EQ(console.columns(), kMaxScreenColumns);
  EXPECT_EQ(PromptColumnWidth(), 37u);
}

TEST_F(PopupsTest, AMenuSkipsSeparatorsAndGreyedItemsAndScrolls) {
  ASSERT_OK(
      engine::SetHiiStringAllLanguages(engine::OwnStrings(), strings::kProgressTitle, u"Item"));
  std::vector<PopupMenuItem> items = LongMenu();
  const struct {
    uint16_t start;
    std::vector<KeyRecord> keys;
    uint16_t chosen;
  } cases[] = {
      {0, {ScanKey(SCAN_DOWN), kEnterKey}, 2},  // Past the greyed one.
      {3, {ScanKey(SCAN_DOWN), kEnterKey}, 5},  // Past a separator.
      {0, {ScanKey(SCAN_UP), kEnterKey}, 38},   // Round to the last selectable one.
      {38, {ScanKey(SCAN_DOWN), kEnterKey}, 0},
      {4, {kEnterKey}, 0},  // A separator is no place to start.
      {900, {kEnterKey}, 0},
  };
  for (const auto& c : cases) {
    for (const KeyRecord& key : c.keys) firmware.keyboard().Press(key);
    // The same variable gives the start and takes the choice. Starts that cannot be selected, the
    // separator at 4 and the index 900 past the end, fall back to the first item.
    uint16_t selected = c.start;
    ASSERT_OK(post.DisplayPostPopupMenu(nullptr, 0, 0, items.data(), 40, &selected));
    EXPECT_EQ(selected, c.chosen) << c.start;
  }

  // A list longer than the screen shows 19 entries beside a scroll bar.
  Press({ScanKey(SCAN_UP)});
  Press({kEscapeKey});
  uint16_t selected = 0;
  EXPECT_EQ(post.DisplayPostPopupMenu(nullptr, 0, 0, items.data(), 40, &selected), EFI_ABORTED);
  // Up went round to 38, and Esc still reports where the highlight stood although the call is
  // aborted.
  EXPECT_EQ(selected, 38);
  EXPECT_EQ(TextScreen().active[CellIndex(50, 15)].character, u' ') << "the screen is put back";
}

TEST_F(PopupsTest, TheMenuShowsNineteenEntriesWithAThumbAtTheEnd) {
  ASSERT_OK(
      engine::SetHiiStringAllLanguages(engine::OwnStrings(), strings::kProgressTitle, u"Item"));
  std::vector<PopupMenuItem> items = LongMenu();
  // A callback leaves the menu open, so that its screen can be seen.
  struct Seen {
    std::u16string screen;
    test::TextConsole* console;
  } seen{{}, &console};
  items[38].callback = [](void* context, void*, uint16_t*, uint64_t) {
    auto* s = static_cast<Seen*>(context);
    s->screen = s->console->Screen();
  };
  items[38].context = &seen;
  // Up goes round to 38, Enter runs that item's callback with the list scrolled to its end, and
  // Esc then closes the menu.
  Press({ScanKey(SCAN_UP), kEnterKey, kEscapeKey});
  uint16_t selected = 0;
  EXPECT_EQ(post.DisplayPostPopupMenu(nullptr, 0, 0, items.data(), 40, &selected), EFI_ABORTED);
  size_t entries = 0;
  for (size_t at = seen.screen.find(u"Item"); at != std::u16string::npos;
       at = seen.screen.find(u"Item", at + 1)) {
    ++entries;
  }
  size_t separators = std::ranges::count(seen.screen, u'\u251C');
  EXPECT_EQ(entries + separators, 19U) << Narrow(seen.screen);
  EXPECT_NE(seen.screen.find(u"\u25B2"), std::u16string::npos);
  // Rows follow one another in the screen text, so rfind gives the lowest cells: the last full
  // block must come after the last shaded cell of the track.
  const size_t thumb = seen.screen.rfind(u'\u2588');
  EXPECT_GT(thumb, seen.screen.rfind(u'\u2591')) << "the thumb is at the bottom";
}

TEST_F(PopupsTest, MenuItemsAreChosenByTheirOwnIndexAndShortcut) {
  ASSERT_OK(
      engine::SetHiiStringAllLanguages(engine::OwnStrings(), strings::kProgressTitle, u"Same"));
  std::vector<PopupMenuItem> items(4);
  for (PopupMenuItem& item : items) item.string_id = strings::kProgressTitle;
  // With this item in the menu F10 is the way out in place of Esc: the third case sends Esc first,
  // and it is ignored.
  items[0].kind = PopupMenuItemKind::kClosingKey;
  items[0].scan_code = SCAN_F10;
  // The key chooses item 2 outright, with the highlight still on item 1 and no Enter.
  items[2].character = u'k';
  const struct {
    std::vector<KeyRecord> keys;
    EFI_STATUS status;
    uint16_t selected;
  } cases[] = {
      {{ScanKey(SCAN_DOWN), kEnterKey}, EFI_SUCCESS, 2},  // Duplicate labels, told apart.
      {{CharacterKey(u'k')}, EFI_SUCCESS, 2},
      {{kEscapeKey, ScanKey(SCAN_F10)}, EFI_ABORTED, 1},  // Only its closing key closes it.
  };
  for (const auto& c : cases) {
    for (const KeyRecord& key : c.keys) firmware.keyboard().Press(key);
    uint16_t selected = 1;
    EXPECT_EQ(post.DisplayPostPopupMenu(nullptr, 0, 0, items.data(), 4, &selected), c.status);
    EXPECT_EQ(selected, c.selected);
  }

  // One item is as its defaults leave it and one is greyed: neither can be chosen, so the menu is
  // refused instead of opening with no highlight.
  std::vector<PopupMenuItem> none(2);
  none[1].kind = PopupMenuItemKind::kGreyed;
  none[1].string_id = strings::kProgressTitle;
  uint16_t selected = 0;
  EXPECT_EQ(post.DisplayPostPopupMenu(nullptr, 0, 0, none.data(), 2, &selected), EFI_UNSUPPORTED);
  EXPECT_EQ(post.DisplayPostPopupMenu(nullptr, 0, 0, nullptr, 2, &selected), EFI_INVALID_PARAMETER);
}

TEST_F(PopupsTest, AnItemThatItsCallbackGreysPassesTheSelectionDown) {
  ASSERT_OK(
      engine::SetHiiStringAllLanguages(engine::OwnStrings(), strings::kProgressTitle, u"Item"));
  const auto grey_itself = [](void* context, void*, uint16_t* index, uint64_t) {
    // The callback gets the item's index by pointer and changes the caller's own array, so the
    // menu has to look at the items afresh after it returns.
    static_cast<PopupMenuItem*>(context)[*index].kind = PopupMenuItemKind::kGreyed;
  };
  const struct {
    uint16_t start;
    uint16_t chosen;
  } cases[] = {{1, 2}, {3, 0}};  // The last one goes round to the first.
  for (const auto& c : cases) {
    std::vector<PopupMenuItem> items(4);
    for (PopupMenuItem& item : items) {
      item.string_id = strings::kProgressTitle;
      item.callback = grey_itself;
      item.context = items.data();
    }
    // The first Enter greys the starting item and moves the highlight here. Without a callback
    // this item ends the menu at the second Enter; with one it would grey itself too.
    items[c.chosen].callback = nullptr;
    Press({kEnterKey, kEnterKey});
    uint16_t selected = c.start;
    ASSERT_OK(post.DisplayPostPopupMenu(nullptr, 0, 0, items.data(), 4, &selected));
    EXPECT_EQ(selected, c.chosen) << c.start;
  }
}

// Every legend line shows, with the box's bottom border under them, and a legend that fills most
// of the screen keeps the whole box on it.
TEST_F(PopupsTest, AMenuShowsEveryLegendLineAndKeepsItsBoxOnTheScreen) {
  ASSERT_OK(
      engine::SetHiiStringAllLanguages(engine::OwnStrings(), strings::kProgressTitle, u"Item"));
  for (const size_t legend_lines : {5, 20}) {
    SCOPED_TRACE(legend_lines);
    std::u16string legend;
    for (size_t i = 1; i <= legend_lines; ++i) legend += WideSPrint(u"Line %d\r\n", i);
    // Drops the last line break, so that the legend has exactly the wanted number of lines and no
    // empty one at its end.
    legend.resize(legend.size() - 2);
    ASSERT_OK(engine::SetHiiStringAllLanguages(engine::OwnStrings(), strings::kWarningTitle,
                                               legend.c_str()));
    std::vector<PopupMenuItem> items(3);
    // The callback captures nothing, so it reaches the console and the copied rows through
    // statics.
    static test::TextConsole* seen_console;
    static std::vector<std::u16string> rows;
    seen_console = &console;
    for (PopupMenuItem& item : items) {
      item.string_id = strings::kProgressTitle;
      item.callback = [](void*, void*, uint16_t*, uint64_t) {
        rows.clear();
        for (size_t row = 0; row < seen_console->rows(); ++row)
          rows.push_back(seen_console->Row(row));
      };
    }
    // Enter makes the callback copy the rows while the menu is open; Esc then ends it.
    Press({kEnterKey, kEscapeKey});
    uint16_t selected = 0;
    EXPECT_EQ(post.DisplayPostPopupMenu(nullptr, strings::kErrorTitle, strings::kWarningTitle,
                                        items.data(), 3, &selected),
              EFI_ABORTED);
    ASSERT_FALSE(rows.empty());
    const auto last_line = std::ranges::find_if(rows, [&](const std::u16string& row) {
      return row.find(WideSPrint(u"Line %d", legend_lines)) != std::u16string::npos;
    });
    ASSERT_NE(last_line, rows.end());
    for (size_t i = 1; i <= legend_lines; ++i) {
      EXPECT_TRUE(std::ranges::any_of(rows, [&](const std::u16string& row) {
        return row.find(WideSPrint(u"Line %d", i)) != std::u16string::npos;
      })) << i;
    }
    // The bottom border, on the screen, right below the last line.
    ASSERT_NE(last_line + 1, rows.end());
    EXPECT_NE(last_line[1].find(u'\u2518'), std::u16string::npos) << Narrow(last_line[1]);
    EXPECT_TRUE(std::ranges::any_of(rows, [](const std::u16string& row) {
      return row.find(u'\u250C') != std::u16string::npos;
    })) << "the top border";
  }
}

// What a callback leaves decides: an item it hides without a callback of its own closes the menu
// as the answer, and a menu it greys through leaves Enter nothing to choose.
TEST_F(PopupsTest, AnItemThatItsCallbackHidesClosesTheMenuAndAllGreyedTakesNoEnter) {
  ASSERT_OK(
      engine::SetHiiStringAllLanguages(engine::OwnStrings(), strings::kProgressTitle, u"Item"));
  std::vector<PopupMenuItem> items(3);
  for (PopupMenuItem& item : items) {
    item.string_id = strings::kProgressTitle;
    item.context = items.data();
  }
  for (const PopupMenuItemKind hidden :
       {PopupMenuItemKind::kShortcutOnly, PopupMenuItemKind::kClosingKey}) {
    static PopupMenuItemKind kind;
    kind = hidden;
    // The round before left this item hidden and without a callback, so both are set again.
    items[1].kind = PopupMenuItemKind::kNormal;
    items[1].callback = [](void* context, void*, uint16_t* index, uint64_t) {
      PopupMenuItem& item = static_cast<PopupMenuItem*>(context)[*index];
      item.kind = kind;
      item.callback = nullptr;
    };
    // One Enter has to do: with its callback gone the hidden item is the answer, and no other key
    // is queued.
    Press({kEnterKey});
    uint16_t selected = 1;
    EXPECT_OK(post.DisplayPostPopupMenu(nullptr, 0, 0, items.data(), 3, &selected));
    EXPECT_EQ(selected, 1);
  }

  for (PopupMenuItem& item : items) {
    item.kind = PopupMenuItemKind::kNormal;
    item.callback = [](void* context, void*, uint16_t*, uint64_t) {
      auto* all = static_cast<PopupMenuItem*>(context);
      for (size_t i = 0; i < 3; ++i) all[i].kind = PopupMenuItemKind::kGreyed;
    };
  }
  // The first Enter greys everything, the second finds nothing to choose and is ignored, and Esc
  // closes the menu.
  Press({kEnterKey, kEnterKey, kEscapeKey});
  uint16_t selected = 0;
  EXPECT_EQ(post.DisplayPostPopupMenu(nullptr, 0, 0, items.data(), 3, &selected), EFI_ABORTED);
}

// Fills a form of two fields, the first of which starts with "abc" and the second empty. The texts
// live in the fixture, so a test reads the outcome, or its absence after Esc, straight from first
// and second.
class EditPopupTest : public PopupsTest {
 protected:
  EditPopupTest() { Global<test::TextConsole*>() = &console; }

  EFI_STATUS Edit(std::vector<KeyRecord> keys, PopupEditFilter filter = PopupEditFilter::kAny,
                  bool masked = false) {
    for (const KeyRecord& key : keys) firmware.keyboard().Press(key);
    // Both buffers are one longer than their max_length, which leaves room for the terminating
    // zero.
    PopupEditItem items[] = {
        {.prompt_id = strings::kErrorTitle, .max_length = 8, .text = first},
        {.prompt_id = strings::kWarningTitle,
         .max_length = 6,
         .filter = filter,
         .masked = masked,
         .text = second},
    };
    return post.DisplayPostPopupEdit(engine::EngineHiiHandle(), strings::kEnterPasswordTitle, items,
                                     2, Validate);
  }

  static std::vector<KeyRecord> Typed(std::u16string_view text) {
    std::vector<KeyRecord> keys;
    for (const char16_t c : text) keys.push_back(CharacterKey(c));
    return keys;
  }
  static std::vector<KeyRecord> Then(std::vector<KeyRecord> keys, std::vector<KeyRecord> more) {
    // The second list goes in front of the first: Then(Typed(u"12"), {ScanKey(SCAN_DOWN)}) gives
    // Down, 1, 2. The tests rely on this to move to the second field before they type.
    keys.insert(keys.begin(), more.begin(), more.end());
    return keys;
  }

  // Sees the screen while the pop-up is open, and takes every character but 'q'.
  static BOOLEAN Validate(uint16_t, uint64_t character, char16_t*) {
    // The copy is taken while a character is still being judged, so it shows the field without
    // that character.
    Global<std::u16string>() = Global<test::TextConsole*>()->Screen();
    return character != u'q';
  }

  char16_t first[9] = u"abc";
  char16_t second[7] = u"";
};

TEST_F(EditPopupTest, FiltersSeeEveryCharacterThatWouldBeAppended) {
  const struct {
    PopupEditFilter filter;
    std::u16string_view typed;
    std::u16string_view kept;
  } cases[] = {
      {PopupEditFilter::kDigits, u"1a!2", u"12"},
      {PopupEditFilter::kDigits, u"1\u00012", u"12"},  // Control characters too.
      {PopupEditFilter::kLetters, u"x1-Y", u"xY"},
      {PopupEditFilter::kLetters, u"a\u001Fb", u"ab"},
      {PopupEditFilter::kLettersAndDigits, u"a 1.b", u"a1b"},
      {PopupEditFilter::kValidated, u"aqb", u"ab"},
      {PopupEditFilter::kAny, u"a!b\u00E9cdefgh", u"a!b\u00E9cd"},  // Up to its length.
  };
  for (const auto& c : cases) {
    // Cleared, as the text accepted in the row before would otherwise be edited on.
    second[0] = 0;
    std::vector<KeyRecord> keys = Then(Typed(c.typed), {ScanKey(SCAN_DOWN)});
    keys.push_back(kEnterKey);
    ASSERT_OK(Edit(keys, c.filter));
    EXPECT_EQ(std::u16string_view(second), c.kept);
    EXPECT_EQ(std::u16string_view(first), u"abc");
  }
}

TEST_F(EditPopupTest, AMaskedFieldShowsStarsAndEscLeavesTheTexts) {
  std::vector<KeyRecord> keys = Then(Typed(u"pw"), {ScanKey(SCAN_DOWN)});
  // The screen is copied before the typed character is added, so it takes a third one to see both
  // stars for "pw".
  keys.push_back(CharacterKey(u'x'));
  keys.push_back(kEscapeKey);
  EXPECT_EQ(Edit(keys, PopupEditFilter::kValidated, true), EFI_ABORTED);
  EXPECT_NE(Global<std::u16string>().find(u"[**"), std::u16string::npos)
      << Narrow(Global<std::u16string>());
  EXPECT_EQ(Global<std::u16string>().find(u"pw"), std::u16string::npos);
  EXPECT_NE(Global<std::u16string>().find(u"Enter Password"), std::u16string::npos);
  EXPECT_EQ(std::u16string_view(second), u"");

  // Enter goes on to the next field; after the last it accepts them all.
  std::vector<KeyRecord> accept = Typed(u"d");
  // The d goes on the end of "abc", Enter moves down, 7 fills the second field and the last Enter
  // accepts both.
  accept.insert(accept.end(), {kEnterKey, CharacterKey(u'7'), kEnterKey});
  ASSERT_OK(Edit(accept));
  EXPECT_EQ(std::u16string_view(first), u"abcd");
  EXPECT_EQ(std::u16string_view(second), u"7");
}

TEST_F(EditPopupTest, WhatCannotBeShownIsRefused) {
  char16_t text[4] = u"";
  // Refused for its width: the screen has no room for a field of 200 characters.
  PopupEditItem wide{.prompt_id = strings::kErrorTitle, .max_length = 200, .text = text};
  EXPECT_EQ(post.DisplayPostPopupEdit(engine::EngineHiiHandle(), 0, &wide, 1, nullptr),
            EFI_UNSUPPORTED);
  // A missing text buffer is a bad argument and has its own status, apart from that of a form that
  // cannot be shown.
  PopupEditItem empty{.prompt_id = strings::kErrorTitle, .max_length = 4};
  EXPECT_EQ(post.DisplayPostPopupEdit(engine::EngineHiiHandle(), 0, &empty, 1, nullptr),
            EFI_INVALID_PARAMETER);
  PopupEditItem fine{.prompt_id = strings::kErrorTitle, .max_length = 3, .text = text};
  EXPECT_EQ(post.DisplayPostPopupEdit(nullptr, 0, &fine, 1, nullptr), EFI_UNSUPPORTED);
}

TEST_F(PopupsTest, AnEditBoxGivesItsTextOnEnterAndNothingOnEsc) {
  const EditBoxSetup setup{.prompt_id = strings::kEnterPasswordTitle, .max_length = 5};
  Press({CharacterKey(u'x'), CharacterKey(u'y'), kEscapeKey});
  const auto cancelled = StringEditPopup(setup, u"ab");
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.status(), EFI_ABORTED);

  // The backspace leaves the a, then c, d, e and f fill the five places and the g is dropped.
  Press({CharacterKey(CHAR_BACKSPACE), CharacterKey(u'c'), CharacterKey(u'd'), CharacterKey(u'e'),
         CharacterKey(u'f'), CharacterKey(u'g'), kEnterKey});
  const auto entered = StringEditPopup(setup, u"ab");
  ASSERT_TRUE(entered);
  // Six characters are compared, so the zero after the fifth counts as well.
  EXPECT_EQ(std::u16string_view(entered->data(), 6), std::u16string_view(u"acdef\0", 6))
      << "cut to its length, and zero-padded";
  EXPECT_FALSE(console.Shows(u"Enter Password")) << "the screen is put back";
  EXPECT_FALSE(uefi::SystemTable().ConOut->Mode->CursorVisible) << "and the cursor hidden again";

  // The cursor is left as the box found it, also when it was showing.
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut;
  ASSERT_OK(out->EnableCursor(out, true));
  Press({kEscapeKey});
  EXPECT_FALSE(StringEditPopup(setup, u"ab"));
  EXPECT_TRUE(out->Mode->CursorVisible);
  ASSERT_OK(out->EnableCursor(out, false));

  // A text longer than the screen is wide wraps inside the box, which stays on the screen.
  std::vector<KeyRecord> keys(150, CharacterKey(u'w'));
  keys.push_back(kEnterKey);
  for (const KeyRecord& key : keys) firmware.keyboard().Press(key);
  const auto wide =
      StringEditPopup({.prompt_id = strings::kEnterPasswordTitle, .max_length = 150}, u"");
  ASSERT_TRUE(wide);
  // All 150 characters come back in one piece: the wrapping is for the screen and adds nothing to
  // the text.
  EXPECT_EQ(std::u16string_view(wide->data()), std::u16string(150, u'w'));
}

}  // namespace
}  // namespace vorn::post
