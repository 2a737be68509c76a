// The USB stick beside the title of the pages that work on files of a stick: the flash utility and
// the profile page. A board may take it off both (`SIBoardItemControl`).
#pragma once

#include "toolkit/controls/attribute.h"

namespace vorn::frontend::stick_art {

inline constexpr uint16_t kImage = 3180;
inline constexpr int32_t kWidth = 112;
inline constexpr int32_t kHeight = 40;
inline constexpr toolkit::Attribute kLook[] = {{toolkit::AttributeId::kNormalImage, kImage},
                                               {toolkit::AttributeId::kFocusable, false}};

}  // namespace vorn::frontend::stick_art
