#include "engine/flow/teardown.h"

#include "engine/forms/table_builder.h"
#include "engine/strings/text_measure.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/refresh_groups.h"
#include "engine/variables/variable_cache.h"
#include "platform/uefi/services.h"

namespace vorn::engine {

void TeardownSetup() {
  CloseAllRefreshEvents();
  SendActionToInteractiveControls(EngineAction::kFormClose);
  FreeVariableCache();
  FreeSetupTables();
  FreeGlyphWidths();

  if (auto* console = uefi::SystemTable().ConOut) {
    // Best effort: the console is handed back as it is if it refuses.
    IgnoreError(console->Reset(console, false));
    IgnoreError(console->ClearScreen(console));
    IgnoreError(console->EnableCursor(console, false));
  }
}

}  // namespace vorn::engine
