// The title and the version line that setup shows.
#pragma once

namespace vorn::post {

// Fills in the engine's version and the build year, in every language.
void FormatVersionStrings();

// Puts the digits of the platform's own record in their place, if it keeps one.
void PatchVersionString();

}  // namespace vorn::post
