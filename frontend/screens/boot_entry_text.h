// How the pages that order the boot options name an entry: the option's name and its device's kind.
#pragma once

#include <string>

#include "post/boot/boot_entries.h"

namespace vorn::frontend {

// "Boot%04X" stands for a number that names no option.
std::u16string BootEntryText(uint16_t number);

}  // namespace vorn::frontend
