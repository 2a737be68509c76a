// A loader that only says that it has started, and switches the machine off: the end of a timed
// boot.
#include "platform/uefi/services.h"
#include "tests/machine/guests/report.h"

namespace vorn::guest {

EFI_STATUS Main(EFI_HANDLE) {
  Report(u"boot mark: loader started");
  uefi::ResetSystem(EfiResetShutdown);
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
