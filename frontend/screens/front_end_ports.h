// Binds the ports through which the engine, the POST code and the toolkit reach the graphical
// setup.
#pragma once

namespace vorn::frontend {

void BindFrontEndPorts();

}  // namespace vorn::frontend
