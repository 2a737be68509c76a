// What the questions of a page show depends on: the variables' values, and a count of the other
// things that change it (texts, a driver's own state, the access level, the language). A page
// filled at one state would show the same again while the state is the same.
#pragma once

#include <cstdint>

#include "engine/core/shown_changes.h"

namespace vorn::engine {

struct ShownState {
  uint64_t values = 0;   // A digest of every value in the cache.
  uint64_t changes = 0;  // Counted by NoteShownChange.

  bool operator==(const ShownState&) const = default;
};

ShownState CurrentShownState();

}  // namespace vorn::engine
