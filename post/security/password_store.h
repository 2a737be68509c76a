// What the password questions of every setup screen share: whether one has a password, whether a
// typed one is it, and where a new one goes. A setup password is stored encoded in its variable and
// a drive's only on the drive; another driver's password question keeps the text as it stands.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/secret.h"

namespace vorn::post {

bool IsDrivePasswordControl(const engine::ControlInfo& control);

// Setup and drive passwords are upper-cased before they are compared or stored.
void PreparePasswordText(const engine::ControlInfo& control, SecretText& text);

// Whether a password must be given before this one is changed: for a drive's question, whether
// the drive has one.
bool IsPasswordInstalled(const engine::ControlInfo& control);

// For a drive's question the drive is asked, and unlocks with the right password.
bool CurrentPasswordMatches(const engine::ControlInfo& control, SecretText& typed);

// The question's length limits, in characters.
size_t MinimumPasswordLength(const engine::ControlInfo& control);
size_t MaximumPasswordLength(const engine::ControlInfo& control);

// Keeps the previous value for the driver, stores the text and tells the question's owner. An
// empty text clears the password. False when the drive or the cache refused, which a drive shows.
bool StorePasswordText(const engine::ControlInfo& control, SecretText& text);

}  // namespace vorn::post
