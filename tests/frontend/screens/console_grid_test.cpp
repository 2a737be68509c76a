#include "frontend/screens/console_grid.h"

#include <string>

#include <gtest/gtest.h>

#include "frontend/screens/console_picture.h"
#include "post/text/text_screen.h"
#include "resources/theme/palette.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::test {
namespace {

using frontend::ConsoleGrid;

constexpr uint8_t kPlain = EFI_LIGHTGRAY;
constexpr uint8_t kTitle = post::TextAttribute(EFI_WHITE, EFI_BLUE);

std::u16string RowText(const ConsoleGrid& grid, size_t row) {
  std::u16string text;
  for (size_t column = 0; column < grid.columns(); ++column) text += grid.At(column, row).character;
  return text;
}

// What the firmware's own console does with a driver's text: where it goes, where the cursor
// ends, and whether the screen scrolled.
TEST(ConsoleGrid, KeepsTextAsTheFirmwaresConsoleShowsIt) {
  struct Case {
    const char* name;
    size_t column, row;  // Where the writing starts.
    std::u16string text;
    std::u16string rows[3];
    size_t cursor_column, cursor_row;
  };
  const Case cases[] = {
      {"a line feed keeps the column", 1, 0, u"ab\ncd", {u" ab  ", u"   cd", u"     "}, 4, 1},
      {"carriage return and line feed", 0, 0, u"ab\r\ncd", {u"ab   ", u"cd   ", u"     "}, 2, 1},
      {"a full line wraps", 3, 0, u"abcd", {u"   ab", u"cd   ", u"     "}, 2, 1},
      {"the last cell does not scroll", 4, 2, u"x", {u"     ", u"     ", u"    x"}, 4, 2},
      {"writing past it scrolls", 4, 2, u"xy", {u"     ", u"    x", u"y    "}, 1, 2},
      {"a line feed on the last row scrolls", 0, 2, u"a\nb", {u"     ", u"a    ", u" b   "}, 2, 2},
      {"backspace moves back", 0, 0, u"ab\bc", {u"ac   ", u"     ", u"     "}, 2, 0},
      {"backspace stops at the edge", 0, 1, u"\bz", {u"     ", u"z    ", u"     "}, 1, 1},
      {"other controls are nothing", 0, 0, u"a\tb", {u"ab   ", u"     ", u"     "}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleGrid grid;
    grid.Resize(5, 3, kPlain);
    ASSERT_TRUE(grid.MoveCursor(c.column, c.row));
    grid.Write(c.text, kTitle);
    for (size_t row = 0; row < 3; ++row) EXPECT_EQ(RowText(grid, row), c.rows[row]) << row;
    EXPECT_EQ(grid.cursor_column(), c.cursor_column);
    EXPECT_EQ(grid.cursor_row(), c.cursor_row);
  }
}

TEST(ConsoleGrid, ClearsInTheAttributeAndRefusesACursorOutside) {
  ConsoleGrid grid;
  grid.Resize(4, 2, kPlain);
  grid.Write(u"ab", kTitle);
  EXPECT_TRUE(grid.written());
  EXPECT_EQ(grid.At(0, 0).attribute, kTitle);
  grid.Clear(kTitle);
  EXPECT_EQ(grid.At(3, 1), (frontend::ConsoleCell{u' ', kTitle}));
  EXPECT_EQ(grid.cursor_column(), 0u);
  EXPECT_FALSE(grid.MoveCursor(4, 0));
  EXPECT_FALSE(grid.MoveCursor(0, 2));
  EXPECT_TRUE(grid.MoveCursor(3, 1));
  // Scrolling blanks the new row in the attribute of the last clear.
  grid.Write(u"xy", kPlain);
  EXPECT_EQ(RowText(grid, 0), u"   x");
  EXPECT_EQ(grid.At(1, 1), (frontend::ConsoleCell{u' ', kTitle}));
}

TEST(ConsoleGrid, TellsWhichRowsChanged) {
  ConsoleGrid grid;
  grid.Resize(4, 3, kPlain);
  std::ignore = grid.TakeChangedRows();
  EXPECT_FALSE(grid.HasChanges());
  ASSERT_TRUE(grid.MoveCursor(0, 2));
  std::ignore = grid.TakeChangedRows();
  grid.Write(u"a", kPlain);
  EXPECT_EQ(grid.TakeChangedRows(), (std::vector<bool>{false, false, true}));
  grid.ShowCursor(false);  // The cursor's row is drawn again without it.
  EXPECT_EQ(grid.TakeChangedRows(), (std::vector<bool>{false, false, true}));
  grid.Write(u"\n", kPlain);  // A scroll moves every row.
  EXPECT_EQ(grid.TakeChangedRows(), (std::vector<bool>{true, true, true}));
}

class ConsolePicture : public FirmwareTest {};

// Each cell in its attribute's colours: paper and ink from the console's palette, a frame as
// lines of ink, and ink of the paper's own colour unseen.
TEST_F(ConsolePicture, DrawsCellsInTheirAttributesColours) {
  ConsoleGrid grid;
  grid.Resize(3, 1, kTitle);
  grid.ShowCursor(false);
  grid.Write(u"\u2500", kTitle);
  grid.Write(u"\u2588", post::TextAttribute(EFI_BLUE, EFI_BLUE));
  const auto cells = frontend::FitCells(grid.columns(), grid.rows(), 1024, 768);
  ASSERT_TRUE(cells);
  auto picture = frontend::ConsolePicture::Make(grid, *cells);
  ASSERT_TRUE(picture);
  const graphics::Bitmap& bitmap = picture->bitmap();
  EXPECT_EQ(bitmap.width(), 3 * cells->width);
  const auto colour = [&](int32_t x, int32_t y) { return bitmap.At(x, y) | graphics::kBlack; };
  const graphics::Color paper = theme::kConsoleBackgrounds[EFI_BLUE];
  const int32_t middle = cells->height / 2;
  EXPECT_EQ(colour(0, 0), paper);
  EXPECT_EQ(colour(cells->width / 2, middle), theme::kConsoleInks[EFI_WHITE]);  // The line.
  EXPECT_EQ(colour(cells->width + cells->width / 2, middle), paper);            // Blue on blue.
  EXPECT_EQ(colour(2 * cells->width + 1, 1), paper);

  // The cursor, once shown, is drawn where it stands when the picture is brought up to date.
  grid.ShowCursor(true);
  EXPECT_TRUE(picture->Update(grid));
  EXPECT_EQ(colour(2 * cells->width + 1, cells->height - 1), theme::kConsoleInks[EFI_WHITE]);
  EXPECT_FALSE(picture->Update(grid));
}

TEST_F(ConsolePicture, CellsFitTheRoomOrAreRefused) {
  const auto large = frontend::FitCells(80, 25, 1024, 768);
  const auto small = frontend::FitCells(100, 31, 1024, 768);
  ASSERT_TRUE(large && small);
  EXPECT_GT(large->text_size, small->text_size);
  EXPECT_LE(small->width * 100, 1024);
  EXPECT_LE(small->height * 31, 768);
  EXPECT_FALSE(frontend::FitCells(400, 200, 1024, 768));
  EXPECT_FALSE(frontend::FitCells(0, 25, 1024, 768));
}

}  // namespace
}  // namespace vorn::test
