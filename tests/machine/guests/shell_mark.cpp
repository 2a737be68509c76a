// A stand-in for the shell that setup's front page looks for on a stick: it only says that it has
// started, and returns to setup.
#include "tests/machine/guests/report.h"

namespace vorn::guest {

EFI_STATUS Main(EFI_HANDLE) {
  Report(u"shell mark: started");
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
