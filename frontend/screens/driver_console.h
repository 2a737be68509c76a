// While setup's window is open, the text console would draw over it. A driver that the browser
// calls, for a callback or for its configuration, is lent consoles of ours for the length of the
// call: what it writes is kept, and shown live in a window over the pages once it waits for a key
// or its text has stood a moment, and it reads the keyboard itself until its call ends. What a
// driver writes and never waits on shows, when its call ends, in setup's own message box.
#pragma once

#include <memory>

#include "engine/variables/ports.h"

namespace vorn::frontend {

std::unique_ptr<engine::DriverConsolePort> MakeLentConsoles();

}  // namespace vorn::frontend
