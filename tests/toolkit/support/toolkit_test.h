// The fixture of the toolkit's tests: the firmware, and on it a desktop of 1024x768.
#pragma once

#include "tests/firmware/firmware_test.h"
#include "tests/toolkit/support/running_toolkit.h"

namespace vorn::toolkit {

inline void PrintTo(Position position, std::ostream* out) {
  *out << "(" << position.x << ", " << position.y << ")";
}

}  // namespace vorn::toolkit

namespace vorn::graphics {

inline void PrintTo(const IntRect& rect, std::ostream* out) {
  *out << rect.width() << "x" << rect.height() << " at (" << rect.left << ", " << rect.top << ")";
}

}  // namespace vorn::graphics

namespace vorn::test {

class ToolkitTest : public FirmwareTest, public RunningToolkit {};

}  // namespace vorn::test
