// Boards with a processor of family 17h in package type 2 have CPU pages that work on a copy of the
// board's Setup variable, taken as setup starts. The hook table has one function per model.
#pragma once

#include <optional>

#include "platform/base/bytes.h"

namespace vorn::post {

void SelectFamily17Model0Settings();
void SelectFamily17Model1Settings();

// The copy, once one of those functions has found its processor.
const std::optional<Bytes>& CpuPageSettings();

}  // namespace vorn::post
