// The boot, driver and legacy orders as the controls edit them: a disabled entry is a marker there,
// while storage has its number and says elsewhere that it is disabled.
#pragma once

#include "engine/variables/ports.h"
#include "engine/variables/variable_cache.h"

namespace vorn::engine {

// Turns orders that were just read from storage into that form.
void MarkDisabledEntries(VariableCache& cache);

// Stores the cached order, and in each load option whether it is active.
EFI_STATUS SaveOptionOrder(LoadOptionList list);

// The default legacy order's groups, in the order that the stored ones have.
Result<Bytes> ArrangeDefaultLegacyDevOrder(ByteSpan defaults);

// Tells the legacy-order page again how many devices its group has.
void RestoreLegacyDeviceCount();

}  // namespace vorn::engine
