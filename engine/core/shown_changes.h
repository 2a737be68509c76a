// A count of what changes a question's text or state besides the variables' values: texts, a
// driver's own state, the access level, the language. A page filled at one count and one set of
// values would show the same again.
#pragma once

#include <cstdint>

namespace vorn::engine {

// Something other than a variable's value changed what a question may show.
void NoteShownChange();
uint64_t ShownChanges();

}  // namespace vorn::engine
