// The live row of one control, as the pages, the favourites tab and the search results show it.
//
//   MenuNode& list = tree->Add({kResults, kNoItem, kVerticalList, place, theme::kList});
//   BuildControlRow(list, control, {.width = place.width - theme::kScrollBarRoom});
#pragma once

#include "frontend/menu/engine_item.h"
#include "frontend/menu/menu_node.h"

namespace vorn::frontend {

enum ControlRowItem : ItemId { kControlRow = 0x10000, kControlPrompt, kControlValue, kReadout };

struct RowOptions {
  int32_t width = 0;  // In design pixels.
  std::function<void(EngineItem& row, bool entered)> on_focus = {};
  // Live measurements between the prompt and the value, from the left.
  std::vector<std::function<std::u16string()>> readouts = {};
  // Every so many seconds the readouts are read again; 0 is never.
  uint8_t readout_seconds = 0;
  // The same for the value, in place of the control's own interval.
  uint8_t value_seconds = 0;
  // For a page of long texts: a TEXT's two halves are small, and share the row evenly.
  bool small_texts = false;
};

// Appends the row to `body`. Null for a control that has none.
MenuNode* BuildControlRow(MenuNode& body, const ControlPtr& control, const RowOptions& options);

// The row below `root` that shows this control, or a namesake of it from a later parse.
MenuNode* FindControlRow(MenuNode& root, const engine::ControlInfo& control);

// Gives the row's widget the focus and scrolls it into sight. False when it cannot have the focus.
bool FocusControlRow(MenuNode& row);

}  // namespace vorn::frontend
