// The text setup's measures, which follow the console's size: where the values' column starts and
// which set of frame layouts the pages take.
#pragma once

#include <cstddef>

#include "platform/uefi/abi/types.h"

namespace vorn::post {

// A control's text starts this far right of its frame's left column.
inline constexpr size_t kControlIndent = 2;
// And a wrapped prompt keeps this far from the values' column.
inline constexpr size_t kPromptWrapMargin = 2;

// From a control's left edge to its value.
size_t PromptColumnWidth();

// Switches the console to its largest text mode and the measures to that size.
EFI_STATUS SetupScreenLayout();
// The measures alone, for a screen of the size already set.
void ApplyScreenLayout();

}  // namespace vorn::post
