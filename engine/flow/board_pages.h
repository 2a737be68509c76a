// Which of the board's forms are the top pages of setup.
#pragma once

namespace vorn::engine {

// The default of SetupUiStartHook.
void PromoteBoardPages();

}  // namespace vorn::engine
