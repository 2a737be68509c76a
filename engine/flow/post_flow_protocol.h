// The driver's one PostFlowProtocol, and the module that may take over its drawing.
#pragma once

#include "platform/base/result.h"
#include "platform/protocols/post_flow.h"

namespace vorn::engine {

// The table that is published. The graphical setup swaps some of its operations while it runs, and
// the text console keeps the screen's size in it.
PostFlowProtocol& PostFlowInterface();

// Hands the override module the driver's data afresh and initialises it.
Result<PostUiOverrideProtocol*> LocatePostUiOverride();

}  // namespace vorn::engine
