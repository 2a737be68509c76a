// The user's and the administrator's password, and the two gates that ask for them.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"
#include "platform/base/secret.h"
#include "platform/protocols/password_variable.h"

namespace vorn::engine {

enum class InstalledPassword : uint32_t { kUser = 0x01, kAdministrator = 0x02 };

// Fails when the variable is missing or has another size.
Result<PasswordVariable> GetPasswordVariable();
Flags<InstalledPassword> GetPasswordsInstalled();

// The gate at POST, which says whether it asked, and the default of EnterSetupHook. Neither returns
// to a user who does not know the password.
bool PromptPostPassword();
void CheckSetupPassword();

// For PASSWORD questions.
bool IsPasswordSet(const ControlInfo& control);
bool CheckPasswordMatch(const ControlInfo& control, std::u16string_view entered);

}  // namespace vorn::engine
