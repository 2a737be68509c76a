// The character-cell screen behind the text console. Drawing changes only the active buffer; a
// flush sends the console what differs from the shadow, the copy of what it already shows.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/base/result.h"
#include "platform/uefi/abi/console.h"

namespace vorn::post {

constexpr uint8_t TextAttribute(uint8_t foreground, uint8_t background) {
  return static_cast<uint8_t>(foreground | background << 4);
}

inline constexpr size_t kMaxScreenColumns = 100;
inline constexpr size_t kMaxScreenRows = 31;
inline constexpr size_t kFallbackScreenColumns = 80;
inline constexpr size_t kFallbackScreenRows = 24;

// A double-width character lies in the first of its two cells.
struct TextCell {
  char16_t character = u' ';
  uint8_t attribute = TextAttribute(EFI_LIGHTGRAY, EFI_BLACK);

  bool operator==(const TextCell&) const = default;
};

// Row by row, with the screen's current width as the stride.
using TextScreenBuffer = std::array<TextCell, kMaxScreenColumns * kMaxScreenRows>;

struct RowRange {
  size_t first;
  size_t last;
};

// Too large for the firmware's stack: copy it to the heap.
struct TextScreenState {
  TextScreenBuffer active;
  TextScreenBuffer shadow;
  std::optional<RowRange> dirty;
};

TextScreenState& TextScreen();

// The size that PostFlowProtocol publishes, within what the buffers hold.
size_t ScreenColumns();
size_t ScreenRows();
void SetScreenSize(size_t columns, size_t rows);

inline size_t CellIndex(size_t column, size_t row) { return row * ScreenColumns() + column; }

// Starts with a cleared screen of which the console is taken to show nothing.
EFI_STATUS AllocateScreenBuffers();

// Only the active buffer; no row is marked.
void ClearScreenBuffer();

// The buffers and the console, which keeps its mode.
void ClearScreen();

// Switches the console to the screen's size, or both to the fallback size.
EFI_STATUS SetTextMode();
// Sets the text mode afresh where setup has changed the graphics mode since the console placed its
// grid (from 800x600 to 1024x768 the grid stays in the top left corner), so that a box centred in
// the grid is centred on the screen. Not while setup's window is up, which a reset would wipe.
void PlaceTextGrid();

struct ConsoleSize {
  size_t columns = 0;
  size_t rows = 0;
};

// Of the console's current mode. When it will not say, the text screen takes the fallback size.
std::optional<ConsoleSize> QueryConsoleSize();

// Clears the console, but not what the text screen holds, and hides the cursor.
void ClearConsole(uint8_t attribute);

void MarkRowsDirty(size_t first, size_t last);

// Sends the changes in the marked rows.
void FlushScreen();

// Null when out of memory. To put it back without a flush, assign it to TextScreen().active.
using SavedScreen = std::unique_ptr<TextScreenBuffer>;
SavedScreen SaveScreen();

// Rewrites the whole console from a saved screen; null does nothing.
void RestoreScreen(SavedScreen saved);

}  // namespace vorn::post
