// The dialog that F10 opens: the list of changes since setup began, saved and logged on Ok, and the
// list of the changes saved last time.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorn::frontend {

// Ok saves, logs the changes and leaves setup with a reset. A save that a check refuses keeps
// setup open, logs nothing and sets no flag.
void ShowSaveExitDialog();
// The same, with what Ok alone puts into the settings before they are saved.
void ShowSaveExitDialog(const std::function<void()>& on_ok);
// Ok's work, without the dialog: true when setup may be left.
bool SaveAndLogChanges(const std::vector<std::u16string>& lines);
void ShowLastModified();

}  // namespace vorn::frontend
