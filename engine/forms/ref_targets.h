// The REFs whose destination the parser cannot know: it lies in another form set or in a value.
#pragma once

namespace vorn::engine {

// Runs over every page. A REF may name a form set that has only just arrived.
void ResolveRefTargets();

}  // namespace vorn::engine
