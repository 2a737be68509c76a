// How a program inside the machine tells the test what it found.
#pragma once

#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/hardware/registers.h"
#include "platform/uefi/services.h"

namespace vorn::guest {

// One line straight to the serial port, so that the screen stays as it is. A line that a notify
// function reports (a copy of the log) waits until the line being written is whole.
template <typename... Arguments>
void Report(std::u16string_view format, const Arguments&... arguments) {
  constexpr uint16_t kSerialPort = 0x3F8;
  const std::string line = Narrow(u"\r\n" + WideSPrint(format, arguments...) + u"\r\n");
  const uefi::RaisedTpl whole(TPL_HIGH_LEVEL);
  for (const char c : line) hardware::WritePort(kSerialPort, c);
}

}  // namespace vorn::guest
