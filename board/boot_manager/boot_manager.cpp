// The board's boot manager: it brings up every device, sees that the boot options fit the disks,
// and leaves the rest to the setup driver.
#include "board/boot_manager/disk_options.h"
#include "board/common/board.h"
#include "platform/base/global.h"
#include "platform/hardware/profile.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::board {
namespace {

void ConnectAllDevices() {
  for (const EFI_HANDLE handle : uefi::EveryHandle()) {
    // A device that does not connect is simply not offered.
    IgnoreError(uefi::Boot().ConnectController(handle, nullptr, nullptr, true));
  }
}

EFI_STATUS Run() {
  hardware::ProfileMark("boot manager starts");
  ConnectAllDevices();
  hardware::ProfileMark("devices connected");
  const auto* post = TRY(uefi::Require<PostFlowProtocol>());
  // Best effort: the POST's messages are only shown.
  IgnoreError(
      post->DisplayPostMessage(u"Press DEL or F2 to enter setup, or F8 for the boot menu."));
  for (const std::u16string& name : UpdateDiskOptions()) {
    // Best effort: the POST's messages are only shown.
    IgnoreError(post->DisplayPostMessage((u"Found " + name).c_str()));
  }
  hardware::ProfileMark("disk options updated");
  return post->RunPostFlow();
}

struct BootManager {
  BootManagerProtocol protocol{Run};
  uefi::Installation installation;
};

}  // namespace

EFI_STATUS StartBootManager(EFI_HANDLE) {
  RemoveMachineMenu();  // Before the setup driver starts and reads the hot keys.
  BootManager& manager = Global<BootManager>();
  manager.installation = TRY(uefi::Install(manager.protocol));
  return EFI_SUCCESS;
}

}  // namespace vorn::board
