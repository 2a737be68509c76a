// The boot menu of the text console: the boot-now entries in a box, eight rows at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn::post {

// Leaves the chosen entry as the boot-now list's selection. Esc chooses the first entry and tells
// the platform that the boot is near. Hidden entries, which have no name, are not listed.
void ShowTextBootMenu();

// A name longer than the menu's column is cut, and ends in "...".
std::u16string ShortenBootName(std::u16string_view name);

}  // namespace vorn::post
