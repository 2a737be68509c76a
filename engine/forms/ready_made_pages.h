// Brings the setup data's pages into the tables of a setup run.
#pragma once

namespace vorn::engine {

// Binds each page to the form set in the database that it was made from. If that has changed since
// the build, its pages are parsed afresh instead. The tables have no pages before.
void AddReadyMadePages();

}  // namespace vorn::engine
