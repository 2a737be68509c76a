// The POST's side of the engine's ports.
#pragma once

namespace vorn::post {

// Gives the engine the text screen, the POST screen, the boot options and the language list.
void BindEnginePorts();

}  // namespace vorn::post
