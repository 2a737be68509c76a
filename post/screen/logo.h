// The logo screen: the members of PostScreenDrawHook that draw it.
#pragma once

#include "platform/uefi/abi/status.h"

namespace vorn::post {

// The board's logo, other modules' badges and the prompt.
void DrawPostLogo();
// Paints over the prompt on a board that does not want it.
void HidePostPrompt();

// The firmware's font is too small for an ultra-high-definition screen, so the prompt is a picture.
void DrawUhdPostPrompt();
void HideUhdPostPrompt();

// Behind BootFlow::kShowImage.
EFI_STATUS ShowBootFlowImage();

}  // namespace vorn::post
