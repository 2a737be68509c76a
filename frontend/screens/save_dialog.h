// The dialog that F10 opens: the list of changes since setup began, saved and logged on Ok, and the
// list of the changes saved last time.
#pragma once

namespace vorn::frontend {

// Ok saves, logs the changes and leaves setup with a reset. A save that a check refuses keeps
// setup open, logs nothing and sets no flag.
void ShowSaveExitDialog();
void ShowLastModifiedDialog();

}  // namespace vorn::frontend
