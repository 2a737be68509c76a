// On Linux the system's own runtime does everything but this.
#include <cstdio>
#include <cstdlib>

#include "platform/base/assert.h"

void vorn::Panic(const char* what, const char* file, int line) {
  std::fprintf(stderr, "Internal error: %s at %s:%d\n", what, file, line);
  std::abort();
}
