// Pictures of the display, for people to look at.
#pragma once

#include <filesystem>
#include <string_view>

#include "tests/firmware/display.h"

namespace vorn::test {

// Writes screenshots/<name>.png beside the running program, and returns its path.
std::filesystem::path SaveScreenshot(const Display& display, std::string_view name);

}  // namespace vorn::test
