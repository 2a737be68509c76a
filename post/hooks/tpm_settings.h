// The TPM page's values, which report the machine: loading the defaults keeps them as the TPM
// module stored them, or takes them afresh from the module when it is there.
#pragma once

namespace vorn::post {

void RefreshTpmSetupValues();

}  // namespace vorn::post
