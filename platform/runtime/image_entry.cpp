// Where the firmware enters an image.
#include "platform/runtime/image_entry.h"

#include "platform/base/global.h"
#include "platform/uefi/services.h"

// The linker's list: a placeholder, the constructors, then null.
extern "C" void (*__CTOR_LIST__[])();

namespace {

void RunStaticConstructors() {
  size_t last = 0;
  while (__CTOR_LIST__[last + 1]) ++last;
  for (; last > 0; --last) __CTOR_LIST__[last]();
}

}  // namespace

extern "C" EFI_STATUS EfiEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  vorn::uefi::UseSystemTable(*system_table);
  vorn::uefi::UseImageHandle(image);
  RunStaticConstructors();

  const EFI_STATUS status = vorn::ImageMain(image);
  // The firmware unloads a driver that fails, so nothing may be left that points into it.
  if (IsError(status)) vorn::ReleaseGlobals();
  return status;
}
