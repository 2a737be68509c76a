// While setup's window is open, the text console would draw over it. A driver that the browser
// calls is lent a console of ours for the length of the call: what it writes is kept, and shown in
// setup's own message box when the driver waits for a key (the answer is Enter) or, unread, when
// its call ends.
#pragma once

#include <string>

namespace vorn::frontend {

// The lines that a driver wrote, without the frame that it drew around them and without blanks at
// their ends; a line on its own for each row that it wrote on.
class ConsoleTranscript {
 public:
  void Write(std::u16string_view text);
  void MoveTo(size_t row);
  bool empty() const;
  std::u16string Take();

 private:
  void EndLine();

  std::u16string lines_;
  std::u16string line_;
  size_t row_ = 0;
};

void BindDriverConsolePorts();

}  // namespace vorn::frontend
