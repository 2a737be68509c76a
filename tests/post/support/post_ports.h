// The POST code's side of the engine's ports, bound as the driver binds them. The engine's
// fixture has bound idle doubles for the rest.
#pragma once

namespace vorn::test {

void BindPostPorts();

}  // namespace vorn::test
