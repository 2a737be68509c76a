// The ports through which the engine, the POST code and the toolkit reach the graphical setup.
// driver/ports.cpp binds them.
#pragma once

#include <memory>

#include "engine/flow/ports.h"
#include "engine/forms/ports.h"
#include "engine/variables/ports.h"
#include "toolkit/ports.h"

namespace vorn::frontend {

std::unique_ptr<engine::FrontEndPort> MakeFrontEnd();
std::unique_ptr<engine::DriverRequestPort> MakeDriverRequests();
std::unique_ptr<engine::SetupPagesPort> MakeSetupPages();
std::unique_ptr<engine::PageObserver> MakePageRebinding();
std::unique_ptr<toolkit::PageSwitchPort> MakeLanguageSwitch();
// The front end's own fields; the console window's input is laid over it.
std::unique_ptr<toolkit::TextInputPort> MakeFrontEndTextInput();

}  // namespace vorn::frontend
