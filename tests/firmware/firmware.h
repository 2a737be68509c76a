// A UEFI firmware inside the test's own process. Making one powers it on and points the platform
// layer at it; there is one at a time. Where it and OVMF disagree, this one is wrong.
//
// Code that returns can simply be called. Code that runs a loop of its own, such as POST or setup,
// is given to `processor()`, and the test then lets it run and looks at the machine in turns.
#pragma once

#include <list>
#include <memory>

#include "tests/firmware/display.h"
#include "tests/firmware/events.h"
#include "tests/firmware/file_system.h"
#include "tests/firmware/handles.h"
#include "tests/firmware/hii_database.h"
#include "tests/firmware/hii_font.h"
#include "tests/firmware/images.h"
#include "tests/firmware/keyboard.h"
#include "tests/firmware/pointer.h"
#include "tests/firmware/pool.h"
#include "tests/firmware/processor.h"
#include "tests/firmware/real_time_clock.h"
#include "tests/firmware/registers.h"
#include "tests/firmware/text_console.h"
#include "tests/firmware/variables.h"

namespace vorn::test {

using namespace std::chrono_literals;

class Firmware : Pinned {
 public:
  Firmware();
  ~Firmware();

  static Firmware& Current();

  // Switches off and on. Every Global is released. Non-volatile variables, the clock, the volumes
  // and the programs stay; references to anything else, and any Installation, must be gone by now.
  void PowerCycle();

  // Pool blocks that were still allocated at the last PowerCycle, once the globals were released.
  size_t leaked_pool_blocks() const { return leaked_pool_blocks_; }

  Processor& processor();
  Pool& pool();
  Events& events();
  Handles& handles();
  Images& images();
  Registers& registers();
  Keyboard& keyboard();
  Pointer& pointer();
  TextConsole& console();
  Display& display();
  HiiDatabase& hii();
  HiiFont& font();
  Variables& variables() { return variables_; }
  RealTimeClock& real_time_clock() { return real_time_clock_; }
  Programs& programs() { return programs_; }

  // Lets virtual time pass without running the processor's code. Timers fire.
  void Advance(Duration time) { processor().Advance(time); }

  MemoryVolume& AttachVolume(const uefi::DevicePath& path);

  // A volume as tools/volume writes it. It stays until the next PowerCycle.
  EFI_HANDLE AddFirmwareVolume(ByteSpan volume);

  // Installs a protocol until the next PowerCycle. The interface must live as long.
  template <typename Protocol>
  EFI_HANDLE Install(Protocol& interface, EFI_HANDLE handle = nullptr) {
    return handles().Add(Protocol::kGuid, &interface, handle);
  }

  // Takes a protocol off every handle, as on a machine that lacks it.
  template <typename Protocol>
  void Remove() {
    handles().RemoveEverywhere(Protocol::kGuid);
  }

  // Publishes a hand-off list with that mode and those further blocks.
  void SetBootMode(uint32_t mode, ByteSpan further_blocks = {});

 private:
  struct Powered;

  void PowerOn();
  void PowerOff();

  Variables variables_;
  RealTimeClock real_time_clock_;
  Programs programs_;
  std::list<MemoryVolume> volumes_;
  std::unique_ptr<Powered> powered_;
  size_t leaked_pool_blocks_ = 0;
};

// Typical places of drives.
uefi::DevicePath SataDevicePath(uint16_t port);
uefi::DevicePath UsbDevicePath(uint8_t port);

}  // namespace vorn::test
