// Brings the rows in step with the values and the conditions after something has changed.
#pragma once

#include "frontend/menu/menu_node.h"

namespace vorn::frontend {

// Marks every control row below the node to be read again, at the next ApplyTreeChanges.
void RefreshPageConditions(MenuNode* node);

// The current tree's rows, at once; everything, if the language has changed.
void RefreshCurrentTree();

// Marks every screen to be read again.
void RefreshMainTrees();

// While the pointer is held or still has motion to report, slow periodic work waits.
bool IsPointerBusy();

// A tree of control rows calls this once a second. It reads the values whose time has come, and
// says whether there are changes to apply.
bool RefreshTimedQuestions(MenuNode& node);

}  // namespace vorn::frontend
