// Makes the setup-data section that goes with a board's own form sets.
#pragma once

#include "tools/forms/compiler.h"

namespace vorn::tools::forms {

// The variables of engine_variables.h are always listed. A varstore of a form set, or one of
// `more_variables`, replaces one of those if it names its index.
Bytes MakeSetupData(const std::vector<CompiledFormSet>& form_sets,
                    const std::vector<VarStore>& more_variables = {});

}  // namespace vorn::tools::forms
