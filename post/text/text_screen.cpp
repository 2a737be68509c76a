#include "post/text/text_screen.h"

#include <algorithm>
#include <new>

#include "engine/flow/post_flow_protocol.h"
#include "platform/base/global.h"
#include "platform/uefi/console.h"
#include "post/core/graphics_screen.h"
#include "post/text/console_writer.h"
#include "toolkit/core/desktop.h"

namespace vorn::post {
namespace {

// Differs from every cell that can be drawn, so a flush rewrites it.
constexpr TextCell kUnknownCell{.character = 0, .attribute = 0};

void MarkAllRowsDirty() { MarkRowsDirty(0, ScreenRows() - 1); }

// The console's mode count, which no console accepts, when it has no mode of that size.
size_t FindMode(const uefi::TextOutput& console, size_t columns, size_t rows) {
  const size_t count = console.ModeCount();
  for (size_t mode = 0; mode < count; ++mode) {
    const auto size = console.QueryMode(mode);
    if (size && size->columns == columns && size->rows == rows) return mode;
  }
  return count;
}

}  // namespace

TextScreenState& TextScreen() { return Global<TextScreenState>(); }

size_t ScreenColumns() {
  return std::clamp<size_t>(engine::PostFlowInterface().text_screen_columns, 1, kMaxScreenColumns);
}

size_t ScreenRows() {
  return std::clamp<size_t>(engine::PostFlowInterface().text_screen_rows, 1, kMaxScreenRows);
}

void SetScreenSize(size_t columns, size_t rows) {
  engine::PostFlowInterface().text_screen_columns = columns;
  engine::PostFlowInterface().text_screen_rows = rows;
}

EFI_STATUS AllocateScreenBuffers() {
  ClearScreenBuffer();
  TextScreen().shadow.fill(kUnknownCell);
  return EFI_SUCCESS;
}

void ClearScreenBuffer() { TextScreen().active.fill({}); }

void ClearScreen() {
  ClearScreenBuffer();
  if (const auto console = uefi::TextOutput::Console()) {
    // A reset may drop the console to its first mode, in which our rows would wrap.
    const size_t mode = console.CurrentMode();
    console.Reset();
    // A mode it will not take back leaves it as the reset made it, which is what it then shows.
    if (console.CurrentMode() != mode) IgnoreError(console.SetMode(mode));
    console.SetAttribute(TextCell().attribute);
    console.Clear();
    TextScreen().shadow.fill({});
  }
  MarkAllRowsDirty();
}

EFI_STATUS SetTextMode() {
  const auto console = uefi::TextOutput::Console();
  if (!console) return EFI_NOT_READY;
  console.Reset();
  TextScreen().shadow.fill({});

  // The console places its grid for the graphics mode that it finds now.
  if (Screen().text_grid_for) Screen().text_grid_for = GetScreenResolution();
  const EFI_STATUS status = console.SetMode(FindMode(console, ScreenColumns(), ScreenRows()));
  if (!IsError(status)) return status;
  SetScreenSize(kFallbackScreenColumns, kFallbackScreenRows);
  return console.SetMode(0);
}

void PlaceTextGrid() {
  const std::optional<ScreenSize>& placed_for = Screen().text_grid_for;
  if (!placed_for || *placed_for == GetScreenResolution()) return;
  if (toolkit::CDesktop::GetInstance().IsOpen()) return;
  // A console that keeps its grid shows the box where the grid lies, as before.
  IgnoreError(SetTextMode());
}

std::optional<ConsoleSize> QueryConsoleSize() {
  const auto console = uefi::TextOutput::Console();
  if (!console) return std::nullopt;
  if (const auto size = console.QueryMode(console.CurrentMode())) {
    return ConsoleSize{.columns = size->columns, .rows = size->rows};
  }
  SetScreenSize(kFallbackScreenColumns, kFallbackScreenRows);
  return std::nullopt;
}

void ClearConsole(uint8_t attribute) {
  const auto console = uefi::TextOutput::Console();
  if (!console) return;
  console.EnableCursor(false);
  console.SetAttribute(attribute);
  console.Clear();
  TextScreen().shadow.fill({.attribute = attribute});
}

void MarkRowsDirty(size_t first, size_t last) {
  if (first > last) std::swap(first, last);
  std::optional<RowRange>& dirty = TextScreen().dirty;
  dirty = dirty ? RowRange{std::min(dirty->first, first), std::max(dirty->last, last)}
                : RowRange{first, last};
}

void FlushScreen() {
  TextScreenState& screen = TextScreen();
  const auto console = uefi::TextOutput::Console();
  if (!screen.dirty || !console || screen.dirty->first >= ScreenRows()) return;

  // Taken first, so that rows which a timer marks meanwhile stay marked.
  const RowRange rows = *std::exchange(screen.dirty, std::nullopt);
  ConsoleWriter writer(console);
  const size_t columns = ScreenColumns();
  for (size_t row = rows.first; row <= std::min(rows.last, ScreenRows() - 1); ++row) {
    const auto wanted = std::span(screen.active).subspan(row * columns, columns);
    const auto shown = std::span(screen.shadow).subspan(row * columns, columns);
    if (std::equal(wanted.begin(), wanted.end(), shown.begin())) continue;

    // Writing the bottom-right cell would scroll the console.
    const size_t writable = row == ScreenRows() - 1 ? columns - 1 : columns;
    writer.UpdateRow(row, wanted.first(writable), shown.first(writable));
    std::copy(wanted.begin(), wanted.end(), shown.begin());
  }
}

SavedScreen SaveScreen() {
  return SavedScreen(new (std::nothrow) TextScreenBuffer(TextScreen().active));
}

void RestoreScreen(SavedScreen saved) {
  if (!saved) return;
  TextScreen().active = *saved;
  TextScreen().shadow.fill(kUnknownCell);
  MarkAllRowsDirty();
  FlushScreen();
}

}  // namespace vorn::post
