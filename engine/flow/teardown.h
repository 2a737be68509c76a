// The end of a setup run.
#pragma once

namespace vorn::engine {

// Closes the drivers' forms, frees the cache and the tables, and clears the text screen.
void TeardownSetup();

}  // namespace vorn::engine
