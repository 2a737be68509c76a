// Every way in which the program can find itself broken ends here.
#include <cstdlib>
#include <functional>

#include "platform/base/assert.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/services.h"

namespace vorn {
namespace {

// Allocates nothing, because the reason may be that the pool is empty.
void Print(const char* text) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = uefi::SystemTable().ConOut;
  for (; console && *text != 0; ++text) {
    const char16_t character[] = {static_cast<char16_t>(*text), 0};
    // Best effort: the machine stops right after, with or without the text.
    IgnoreError(console->OutputString(console, character));
  }
}

void PrintNumber(int number) {
  if (number >= 10) PrintNumber(number / 10);
  const char digit[] = {static_cast<char>('0' + number % 10), 0};
  Print(digit);
}

}  // namespace

void Panic(const char* what, const char* file, int line) {
  for (const char* part : {"\r\nInternal error: ", what, " at ", file, ":"}) Print(part);
  PrintNumber(line);
  Print("\r\n");
  __builtin_trap();
}

}  // namespace vorn

#define VORN_FATAL(declaration) \
  declaration { ::vorn::Panic(__func__, __FILE_NAME__, __LINE__); }

extern "C" {
VORN_FATAL(void abort())
VORN_FATAL(void exit(int))
VORN_FATAL(void __cxa_pure_virtual())
void _assert(const char* what, const char* file, unsigned line) {
  vorn::Panic(what, file, static_cast<int>(line));
}
}

// The C++ library's headers call these where they would throw.
namespace std {
VORN_FATAL(void terminate() noexcept)
VORN_FATAL(void __throw_bad_alloc())
VORN_FATAL(void __throw_bad_array_new_length())
VORN_FATAL(void __throw_bad_function_call())
VORN_FATAL(void __throw_length_error(const char*))
VORN_FATAL(void __throw_logic_error(const char*))
VORN_FATAL(void __throw_out_of_range(const char*))
VORN_FATAL(void __throw_out_of_range_fmt(const char*, ...))
}  // namespace std
