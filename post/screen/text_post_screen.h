// The POST screen without the big logo: a small one, and the drivers' messages below it.
#pragma once

#include "platform/protocols/post_flow.h"

namespace vorn::post {

// Makes the text screen and the console agree, where one is the larger both ways.
void ShrinkTextScreenToConsole();
void ShrinkConsoleToTextScreen();

void InitPostMessageScreen();

// Blacks out the graphics screen, and tells the operating system that the logo is gone.
void EraseLogo();
// EFI_UNSUPPORTED unless the logo is showing.
EFI_STATUS SwitchToPostScreen();

// For a message on an empty screen.
void StartOverInTextMode();

EFI_STATUS ShowMessageBoxOverPostScreen(const char16_t* title, const char16_t* text,
                                        MessageBoxType type, uint8_t* answer);

}  // namespace vorn::post
