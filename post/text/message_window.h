// The scrolling part of the text screen where the boot manager and other drivers print during POST.
#pragma once

#include <string_view>

#include "post/text/text_screen.h"

namespace vorn::post {

struct PostMessageWindow {
  size_t left_column = 0;
  size_t right_column = kFallbackScreenColumns;  // The one after the window's last.
  size_t top_row = 0;
  size_t bottom_row = kFallbackScreenRows;  // The window's last.
  size_t cursor_column = 0;
  size_t cursor_row = 0;
  bool placed = false;  // Until then, printing changes only the buffer.
  uint8_t attribute = 0;
};

PostMessageWindow& MessageWindow();

enum class PrintMode : uint8_t {
  kAtCursor,
  kMessage,  // The next print starts on a new line.
};

void PrintPostMessage(std::u16string_view text, PrintMode mode);

// Up by one line; no row is marked.
void ScrollPostMessageWindow();

// Shows the window. The first call moves what was printed so far down to the new top row.
void MovePostMessageWindow(size_t top_row);

// Repacks the printed rows for a narrower screen; the caller then sets the screen's size.
void ReflowScreenColumns(size_t columns);

}  // namespace vorn::post
