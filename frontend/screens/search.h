// F9: every setting of the board's forms whose English prompt holds a word, as live rows that
// can be changed where they are found.
#pragma once

#include <string_view>
#include <vector>

#include "frontend/menu/page_lookup.h"

namespace vorn::frontend {

// From either mode; nothing happens elsewhere.
void SearchHotKey();

// The settings whose prompt in en-US (or else in the current language) holds `query`, ignoring
// the case of a to z, in the order of the pages. An empty query matches all of them.
std::vector<ControlPtr> BuildSearchIndex(std::u16string_view query);

// A query needs two characters, except a single digit.
bool IsQueryLongEnough(std::u16string_view query);

}  // namespace vorn::frontend
