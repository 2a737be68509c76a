// The board's three x16 graphics slots: the processor's two root ports and the chipset's bridge
// to the third slot, the cards seated in them, and the pins and port that tell whether one is.
#pragma once

#include <array>

#include "board/common/board.h"
#include "platform/uefi/variable.h"

namespace vorn::board {

// The vendor id of the card in each slot, 0 for none. Missing: every slot is empty.
inline constexpr uefi::VariableKey kGraphicsCardsVariable{u"GraphicsCards", kBoardGuid};
using GraphicsCards = std::array<uint16_t, 3>;

}  // namespace vorn::board
