// The form in which a password question's answer and the setup passwords are stored.
#pragma once

#include <span>
#include <string_view>

#include "platform/base/secret.h"

namespace vorn::engine {

// The stored form of a password, in a field of `size` bytes. An empty text gives zeros.
SecretBytes EncodePassword(std::u16string_view text, size_t size);
// The default of PasswordEncodeHook. It is an encoding, not a hash.
void ScramblePassword(std::span<char16_t> field);
// The text as it stands, in a field of `size` bytes: how a string question keeps a password.
SecretBytes PlainPasswordField(std::u16string_view text, size_t size);

}  // namespace vorn::engine
