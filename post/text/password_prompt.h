// The question for the setup password before the POST goes on or setup opens, in text mode.
#pragma once

#include "engine/core/flow_state.h"
#include "platform/base/secret.h"
#include "platform/uefi/abi/hii.h"

namespace vorn::post {

// Asks until a password that is installed is given, or `attempts` wrong ones were, and gives the
// level that it grants: the administrator's password, or the user's when it is the only one, give
// full access. Esc costs no attempt. The screen's cells are put back but not sent.
engine::AccessLevel PromptSystemPassword(uint32_t& attempts);

// Tells other drivers through SystemAccess; a refusal is not written.
void SetSystemAccess(engine::AccessLevel level);

// The level that a typed password earns against the stored ones, whether installed or not.
engine::AccessLevel MatchPassword(const SecretText& typed);

// The window that every password of the POST is typed into, the drives' too.
struct PasswordField {
  size_t column = 0;
  size_t row = 0;
};
// Titles and messages are strings of the driver's own package. A platform module that takes over
// the POST's boxes draws all three in its own way.
//
// In the middle of the text screen, wide enough for `min_width` cells under the title, which is
// wrapped over as many lines as a narrow screen needs. Gives where the input line lies.
PasswordField DrawPasswordWindow(EFI_STRING_ID title, size_t min_width);
// A masked line of at most `max_length` characters: EFI_SUCCESS on Enter, EFI_ABORTED on Esc,
// which empties it.
EFI_STATUS ReadPasswordLine(SecretText& typed, size_t max_length, PasswordField field);
// `message` over the input line, `width` cells wide; with `wait` it stays until Enter.
void ShowPasswordError(PasswordField field, size_t width, EFI_STRING_ID message, bool wait);

}  // namespace vorn::post
