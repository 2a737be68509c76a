// The POST's side of the engine's ports: the text screen and its boxes and prompts, the POST
// screen, the boot and driver options and the language list. driver/ports.cpp binds them.
#pragma once

#include <memory>

#include "engine/flow/ports.h"
#include "engine/variables/ports.h"

namespace vorn::post {

std::unique_ptr<engine::TextConsolePort> MakeTextConsole();
std::unique_ptr<engine::PostScreenPort> MakePostScreen();
std::unique_ptr<engine::BootOptionsPort> MakeBootOptions();
std::unique_ptr<engine::LoadOptionsPort> MakeLoadOptions();
std::unique_ptr<engine::LanguageListPort> MakeLanguageList();
std::unique_ptr<engine::TextPopupsPort> MakeTextPopups();
std::unique_ptr<engine::PromptPort> MakePrompts();

}  // namespace vorn::post
