// The reference board and the setup driver together on the host firmware, started as the loader
// starts them in QEMU.
#pragma once

#include <set>

#include "tests/firmware/firmware.h"

namespace vorn::test {

struct BoardDriver {
  std::string name;  // That of its folder.
  EFI_STATUS (*entry)(EFI_HANDLE image);
};

std::vector<BoardDriver> BoardDrivers();

// The package list that setup.efi carries as its resource.
ByteSpan DriverStrings();

// An image handle as the firmware would make it for setup.efi in that volume.
EFI_HANDLE LoadSetupImage(ByteSpan volume);

// Enters the setup driver as its image does, releasing the globals if it fails.
EFI_STATUS StartSetupDriver(EFI_HANDLE image);

// Starts the board's drivers, less those named, and then the setup driver. Nothing runs afterwards
// but their timers.
void StartBoard(const std::set<std::string>& without = {});

// Gives the processor all of that and then the boot manager, which calls RunPostFlow.
void BootBoard(const std::set<std::string>& without = {});

// BootBoard with setup as far as the POST can tell: each entry counts, takes a second of the
// virtual clock and returns.
void BootBoardCountingSetup(size_t& setup_entries);

}  // namespace vorn::test
