// The board's chance to stop the POST and tell the user what it found wrong.
#pragma once

namespace vorn::engine {

// Asks for setup when that is the user's answer.
void ConsultBoardStatus();

}  // namespace vorn::engine
