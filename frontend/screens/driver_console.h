// While setup's window is open, the text console would draw over it. A driver that the browser
// calls is lent a console of ours for the length of the call: what it writes is kept, and shown
// live in a window over the pages once it waits for a key, which it then reads from the keyboard
// itself, until its call ends. What a driver writes and never waits on shows, when its call ends,
// in setup's own message box.
#pragma once

namespace vorn::frontend {

void BindDriverConsolePorts();

}  // namespace vorn::frontend
