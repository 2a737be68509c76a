/*
 * Brings up the board's drivers and the setup driver on the host firmware, either directly or as
 * work for its processor. StartBoard enters the setup driver last, after the board's drivers. The
 * two boot functions wrap that start in a job that goes on to run the boot manager, so a caller
 * has to let the processor run to see anything happen.
 */
#include "tests/system/support/board_system.h"

#include "board/common/board.h"
#include "driver/entry.h"
#include "engine/flow/ports.h"
#include "platform/base/global.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/ports/idle_ports.h"

namespace vorn::test {

EFI_HANDLE LoadSetupImage(ByteSpan volume) {
  Firmware& firmware = Firmware::Current();
  const EFI_HANDLE image = firmware.images().AddImageFromVolume(firmware.AddFirmwareVolume(volume),
                                                                board::kSetupDriverFile);
  return firmware.handles().Add(EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid,
                                const_cast<uint8_t*>(DriverStrings().data()), image);
}

EFI_STATUS StartSetupDriver(EFI_HANDLE image) {
  const EFI_STATUS status = driver::SetupDriverEntry(image);
  // Without this, a failed start would leave its globals to the next one.
  if (IsError(status)) ReleaseGlobals();
  return status;
}

void StartBoard(const std::set<std::string>& without) {
  const EFI_HANDLE setup_image = LoadSetupImage(board::Volume());
  for (const BoardDriver& driver : BoardDrivers()) {
    if (without.contains(driver.name)) continue;
    // As in QEMU, a driver that fails is simply not there.
    IgnoreError(driver.entry(Firmware::Current().images().AddImage(nullptr, {})));
  }
  const EFI_STATUS status = StartSetupDriver(setup_image);
  VORN_ASSERT(status == EFI_SUCCESS);
}

namespace {

class SetupStandIn : public IdleFrontEnd {
 public:
  explicit SetupStandIn(size_t& entries) : entries_(entries) {}

  EFI_STATUS RunGraphicalSetup() override {
    ++entries_;
    // Lets virtual time pass at each entry, so a POST that keeps coming back to setup still
    // reaches a test's time limit.
    uefi::Stall(std::chrono::seconds(1));
    return EFI_SUCCESS;
  }

 private:
  size_t& entries_;
};

}  // namespace

void BootBoardCountingSetup(size_t& setup_entries) {
  // The counter is held by reference and has to outlive the processor's run.
  Firmware::Current().processor().Start([&setup_entries] {
    StartBoard();
    BindPort<engine::FrontEndPort, SetupStandIn>(setup_entries);
    IgnoreError(uefi::Locate<board::BootManagerProtocol>()->Run());
  });
}

void BootBoard(const std::set<std::string>& without) {
  // The set is copied, since the job may run after the caller's argument is gone.
  Firmware::Current().processor().Start([without] {
    StartBoard(without);
    IgnoreError(uefi::Locate<board::BootManagerProtocol>()->Run());
  });
}

}  // namespace vorn::test
