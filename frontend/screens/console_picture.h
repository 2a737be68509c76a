// Draws a driver's text console as a picture: each cell in its attribute's colours, with the
// monospace font of the setup, frames and shades drawn as lines and blocks, and the cursor.
#pragma once

#include "frontend/screens/console_grid.h"
#include "graphics/bitmap.h"
#include "platform/base/result.h"

namespace vorn::frontend {

struct CellSize {
  int32_t width = 0;
  int32_t height = 0;
  int32_t text_size = 0;
};

// The largest cells in which the grid fits the room; none when even the smallest do not.
std::optional<CellSize> FitCells(size_t columns, size_t rows, int32_t room_width,
                                 int32_t room_height);

class ConsolePicture {
 public:
  // A picture for the grid as it now is, all of it drawn.
  static Result<ConsolePicture> Make(ConsoleGrid& grid, CellSize cells);

  // Draws again the rows that changed. False when none did.
  bool Update(ConsoleGrid& grid);

  const graphics::Bitmap& bitmap() const { return bitmap_; }

 private:
  ConsolePicture(graphics::Bitmap bitmap, CellSize cells)
      : bitmap_(std::move(bitmap)), cells_(cells) {}

  void DrawRow(const ConsoleGrid& grid, size_t row);

  graphics::Bitmap bitmap_;
  CellSize cells_;
};

}  // namespace vorn::frontend
