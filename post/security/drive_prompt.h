// The password prompt of one locked drive at POST.
#pragma once

#include "post/security/drive_security.h"

namespace vorn::post {

// The error code reported when a drive stays locked after its master attempts.
inline constexpr uint32_t kInvalidDrivePasswordCode = 0x03051004;

void PromptHddPassword(HddSecurityDevice& drive);

}  // namespace vorn::post
