// How a program inside the machine tells the test what it found.
#pragma once

#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/hardware/registers.h"

namespace vorn::guest {

// One line straight to the serial port, so that the screen stays as it is.
template <typename... Arguments>
void Report(std::u16string_view format, const Arguments&... arguments) {
  constexpr uint16_t kSerialPort = 0x3F8;
  for (const char c : Narrow(u"\r\n" + WideSPrint(format, arguments...) + u"\r\n"))
    hardware::WritePort(kSerialPort, c);
}

}  // namespace vorn::guest
