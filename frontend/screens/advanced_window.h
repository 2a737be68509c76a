// The advanced mode: one window with a tab for each of the board's top-level forms.
#pragma once

#include "frontend/menu/menu_node.h"

namespace vorn::frontend {

// Once in a setup run, when the engine's tables stand.
void BuildAdvancedModeWindow();

// Null until it is built.
MenuNode* AdvancedModeTree();

// Makes it the current tree and shows it on the start page, with that page's tab selected.
void OpenAdvancedModeWindow();

// Easy mode in place of the window, which keeps its focus for the way back.
void QvModeButton();

// Makes it the current tree and shows it as it was left, with its values read again and the focus
// where it was.
void ShowAdvancedMode();

}  // namespace vorn::frontend
