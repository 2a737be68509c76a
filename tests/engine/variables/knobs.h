// The variable that the tests' forms edit: four settings of a byte each.
#pragma once

#include <cstdint>

namespace vorn::test {

struct Knobs {
  uint8_t a;
  uint8_t b;
  uint8_t c;
  uint8_t unasked;  // No question has it.
};

}  // namespace vorn::test
