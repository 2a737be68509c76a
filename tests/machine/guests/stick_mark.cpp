// A loader that only says that it has started, and returns, so that the boot goes on to the next
// entry, and at last into setup.
#include "tests/machine/guests/report.h"

namespace vorn::guest {

EFI_STATUS Main(EFI_HANDLE) {
  Report(u"stick mark: loader started");
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
