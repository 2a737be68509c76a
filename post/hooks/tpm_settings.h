// The TPM page's values, which come from the platform's TPM module rather than from storage, so
// that loading the defaults cannot leave them stale.
#pragma once

namespace vorn::post {

void RefreshTpmSetupValues();

}  // namespace vorn::post
