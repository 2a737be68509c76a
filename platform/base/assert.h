// Checks for our own mistakes. Bad input is never asserted on: it gets an error status.
#pragma once

namespace vorn {

// Reports the failed check and stops. The firmware runtime and the host each define it.
[[noreturn]] void Panic(const char* what, const char* file, int line);

}  // namespace vorn

#define VORN_ASSERT(condition) \
  (__builtin_expect(!!(condition), 1) ? void() : ::vorn::Panic(#condition, __FILE_NAME__, __LINE__))
