// Flashes the image BIOS\Q9ULTRA.CAP of the first stick through its own flash driver, and tells
// what the driver said of it.
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/machine/guests/report.h"
#include "update/flash/flash_update.h"
#include "utilities/usb_files.h"

namespace vorn::guest {
namespace {

// Turns the calls of the flashing code into lines of the report. Notices are dropped.
class ReportingScreen : public update::FlashScreen {
 public:
  void ShowFlashWorkingState() override { Report(u"working"); }
  void ShowProgress(uint32_t done, uint32_t total) override {
    Report(u"progress: %d of %d", done, total);
  }
  void ShowNotice(Notice) override {}
};

// Connects recursively, so that the drivers for the stick and its file system start before the
// volumes are listed. Errors are ignored, as many handles have no driver to connect.
void ConnectEverything() {
  for (const EFI_HANDLE handle : uefi::EveryHandle())
    IgnoreError(uefi::Boot().ConnectController(handle, nullptr, nullptr, 1));
}

EFI_STATUS Run() {
  ConnectEverything();
  const utilities::FileSystemList list = utilities::EnumerateFileSystems();
  Report(u"volumes: %d sticks: %d", list.Count(), list.UsbCount());
  if (list.UsbCount() == 0) return EFI_NOT_FOUND;
  // The entries of usb_index are positions in names: if the first one is 2, the path starts with
  // the third volume's name. The check above makes sure that there is a first one.
  const std::u16string path = list.names[list.usb_index[0]] + u"BIOS\\Q9ULTRA.CAP";
  uefi::File file = TRY(utilities::OpenFsFile(list, path, uefi::FileMode::kRead));
  const uefi::Buffer image = TRY(utilities::ReadWholeFile(file));
  Report(u"read: %d bytes", image.size());
  // Must come before the protocol is looked up, since the driver that publishes it is inside the
  // image.
  TRY(update::LoadFlashDriver(image));
  FlashProtocol& flash = *TRY(uefi::Require<FlashProtocol>());
  // Kept in a variable and passed to TRY only after the report, so that the driver's error text is
  // told before a refusal ends the run.
  const EFI_STATUS checked = update::CheckFlashImage(image, EFI_SUCCESS, flash);
  Report(u"check: %r %a", checked, checked == EFI_SUCCESS ? "" : flash.info->error);
  TRY(checked);
  Report(u"image: %a %a%a %a", flash.info->model, flash.info->version_major,
         flash.info->version_minor, flash.info->date);
  ReportingScreen screen;
  const update::FlashOutcome outcome = update::FlashImage(image, screen);
  Report(u"flash: %r %s", outcome.status, outcome.message);
  return outcome.status;
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE) {
  Report(u"flasher: %r.", Run());
  // Follows success and failure alike, so the machine goes off in either case.
  uefi::ResetSystem(EfiResetShutdown);
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
