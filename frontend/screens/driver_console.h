// While setup's window is open, the text console would draw over it. A driver that the browser
// calls is lent a console of ours for the length of the call: what it writes is kept, and shown in
// setup's own message box when the driver waits for a key (the answer is Enter) or, unread, when
// its call ends.
#pragma once

namespace vorn::frontend {

void BindDriverConsolePorts();

}  // namespace vorn::frontend
