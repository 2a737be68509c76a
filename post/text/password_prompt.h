// The question for the setup password before the POST goes on or setup opens, in text mode.
#pragma once

#include "engine/flow/flow_state.h"
#include "platform/base/secret.h"

namespace vorn::post {

// Asks until a password that is installed is given, or `attempts` wrong ones were, and gives the
// level that it grants: the administrator's password, or the user's when it is the only one, give
// full access. Esc costs no attempt. The screen's cells are put back but not sent.
engine::AccessLevel PromptSystemPassword(uint32_t& attempts);

// Tells other drivers through SystemAccess; a refusal is not written.
void SetSystemAccess(engine::AccessLevel level);

// The level that a typed password earns against the stored ones, whether installed or not.
engine::AccessLevel MatchPassword(const SecretText& typed);

}  // namespace vorn::post
