#include "engine/core/shown_changes.h"

#include "platform/base/global.h"

namespace vorn::engine {
namespace {

struct ChangeCount {
  uint64_t count = 0;
};

}  // namespace

void NoteShownChange() { ++Global<ChangeCount>().count; }

uint64_t ShownChanges() { return Global<ChangeCount>().count; }

}  // namespace vorn::engine
