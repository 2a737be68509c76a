#include "post/text/console_writer.h"

#include <algorithm>

#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

using Cells = ConsoleWriter::Cells;

// Resending this many cells costs no more than moving the cursor past them.
constexpr size_t kCheapCells = 10;

size_t CellsTaken(const TextCell& cell) { return IsWideChar(cell.character) ? 2 : 1; }

// The length of the whole characters that cover the first `count` cells.
size_t WholeCharacters(Cells cells, size_t count) {
  size_t length = 0;
  while (length < std::min(count, cells.size())) length += CellsTaken(cells[length]);
  return std::min(length, cells.size());
}

// How many cells go by before a character has another attribute than the first.
size_t RunLength(Cells cells) {
  size_t length = 0;
  while (length < cells.size() && cells[length].attribute == cells[0].attribute) {
    length += CellsTaken(cells[length]);
  }
  return std::min(length, cells.size());
}

struct Step {
  size_t cells;
  bool send;
};

// What to do with the start of a run of one attribute.
Step PlanStep(Cells run, Cells shown) {
  const Step whole_run{run.size(), true};
  if (run.size() <= kCheapCells) return whole_run;

  std::optional<size_t> first;
  size_t last = 0;
  for (size_t i = 0; i < run.size(); ++i) {
    if (run[i].attribute != shown[i].attribute) return whole_run;
    if (run[i] == shown[i]) continue;
    if (!first) first = i;
    last = i;
  }
  if (!first) return {run.size(), false};
  if (*first > kCheapCells) return {WholeCharacters(run, *first), false};

  // An old double-width glyph that the change covers only in part must go altogether.
  size_t end = WholeCharacters(run, last + 1);
  if (IsWideChar(shown[end - 1].character)) end = WholeCharacters(run, end + 1);
  return run.size() - (end - 1) > kCheapCells ? Step{end, true} : whole_run;
}

}  // namespace

void ConsoleWriter::UpdateRow(size_t row, Cells wanted, Cells shown) {
  console_.EnableCursor(false);
  console_.SetCursorPosition(0, row);
  for (size_t column = 0; column < wanted.size();) {
    const Cells run = wanted.subspan(column, RunLength(wanted.subspan(column)));
    const Step step = PlanStep(run, shown.subspan(column, run.size()));
    if (step.send) WriteRun({column, row}, run.first(step.cells));
    column += step.cells;
  }
}

void ConsoleWriter::WriteRun(Position at, Cells run) {
  std::array<char16_t, kMaxScreenColumns + 1> text{};
  size_t length = 0;
  for (size_t i = 0; i < run.size(); i += CellsTaken(run[i])) {
    const bool fits = i + CellsTaken(run[i]) <= run.size();
    text[length++] = fits && run[i].character != 0 ? run[i].character : u' ';
  }

  if (attribute_ != run[0].attribute) {
    attribute_ = run[0].attribute;
    console_.SetAttribute(run[0].attribute);
  }
  if (cursor_ != at) console_.SetCursorPosition(at.column, at.row);
  console_.Write(text.data());

  const size_t end = at.column + run.size();
  cursor_ = end == ScreenColumns() ? Position{0, at.row + 1} : Position{end, at.row};
  // Consoles disagree on how far a double-width character moves the cursor.
  if (length != run.size()) cursor_.reset();
}

}  // namespace vorn::post
