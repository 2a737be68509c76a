// The dialog of a PASSWORD question, for the setup's own passwords and for a drive's: the current
// password, the new one and its confirmation, typed into masked fields and checked on Ok.
#pragma once

#include <memory>

#include "engine/forms/records.h"
#include "frontend/menu/ports.h"
#include "platform/base/secret.h"

namespace vorn::frontend {

// What Ok found.
enum class PasswordCheck : uint8_t {
  kStored = 1,
  kClearRequested = 2,  // The right current password and no new one: asked before it is cleared.
  kInvalid = 3,
  kWrongCurrent = 4,
  kNotStored = 5,  // The drive refused the new password, and has said so.
};

struct PasswordEntries {
  SecretText current;
  SecretText new_text;
  SecretText confirmation;
};

// Checks the entries and, when they are right, stores the new password: encoded in its variable,
// or set on the drive. Setup and drive passwords are upper-cased first.
PasswordCheck ValidatePasswordDialog(const engine::ControlInfo& control, PasswordEntries entries);

// Stores an empty password, after the user agreed to clear the old one.
void ClearPassword(const engine::ControlInfo& control);

// Modal. Every text typed into it is wiped when it closes, whichever way.
void ShowPasswordDialog(const engine::ControlInfo& control);

std::unique_ptr<PasswordPort> MakePasswordDialogPort();

}  // namespace vorn::frontend
