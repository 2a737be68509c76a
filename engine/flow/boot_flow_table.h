// What each BootFlow value makes the POST do.
#pragma once

#include <span>

#include "platform/base/flags.h"
#include "platform/protocols/boot_flow.h"

namespace vorn::engine {

struct BootFlowEntry {
  using Callback = EFI_STATUS (*)();

  enum class Flag : uint8_t {
    kRefusesBoot = 0x01,
    kKeepsTrying = 0x02,      // With nothing to boot it waits for a key, and stays out of setup.
    kLaunchesLoaders = 0x04,  // With nothing to boot it tries removable media and the shell.
    kEndsWait = 0x08,
  };

  // The page that setup opens on. Class 0 means none.
  struct Page {
    uint16_t form_class = 0;
    uint16_t subclass = 0;
    EFI_FORM_ID form_id = 0;
  };

  BootFlow value;
  Page page = {};
  Flags<Flag> flags = {};
  Callback callback = nullptr;
  EFI_STRING_ID message_id = 0;
  uint16_t message_seconds = 0;  // 0: the message stays.
};

std::span<BootFlowEntry> BootFlowTable();
// Gives BootFlow::kBoardKey its meaning.
void InstallBoardKeyCallback(BootFlowEntry::Callback callback);

BootFlow StoredBootFlow();
void StoreBootFlow(BootFlow value);
// Both the variable and the engine's request.
void ClearBootFlow();

// Carries out the current row. EFI_UNSUPPORTED forbids booting; EFI_NOT_STARTED ends the wait.
EFI_STATUS RunBootFlowEntry();
// The row's answer when nothing has booted. EFI_NOT_STARTED asks for another try.
EFI_STATUS RunBootFlowFallback();

// Turns the operating system's request for setup into a boot flow.
EFI_STATUS ApplyOsIndications();

// The defaults of DriverInitHook and BootMenuHook.
void ResetPostWindow();
void ShowSetupBootMenu();

}  // namespace vorn::engine
