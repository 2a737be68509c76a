#include "engine/flow/teardown.h"

#include "engine/forms/table_builder.h"
#include "engine/strings/text_measure.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/refresh_groups.h"
#include "engine/variables/variable_cache.h"
#include "platform/uefi/console.h"

namespace vorn::engine {

void TeardownSetup() {
  CloseAllRefreshEvents();
  SendActionToInteractiveControls(EngineAction::kFormClose);
  FreeVariableCache();
  FreeSetupTables();
  FreeGlyphWidths();

  if (const auto console = uefi::TextOutput::Console()) {
    console.Reset();
    console.Clear();
    console.EnableCursor(false);
  }
}

}  // namespace vorn::engine
