// A flash driver for the tests: it describes every image alike, answers `Check` and `Flash` as
// told, counts down its work in four steps while writing, and records each call.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/protocols/flash.h"
#include "tests/firmware/firmware.h"
#include "tests/firmware/text_console.h"

namespace vorn::test {

struct ScriptedFlash {
  static constexpr uint32_t kSteps = 4;
  static constexpr uint32_t kStep = 25;

  // The driver that the protocol's functions act for; a test sets it while its driver lives.
  static ScriptedFlash*& Current() {
    static ScriptedFlash* current = nullptr;
    return current;
  }

  struct Call {
    std::string what;
    const void* image;
    uint32_t mode;
    uint32_t control;
  };

  FlashProtocol protocol{
      .info = &info,
      .Flash =
          [](const void* image, FlashProtocol::Callback callback, uint32_t mode) {
            ScriptedFlash& self = *Current();
            self.calls.push_back({"flash", image, mode, self.control});
            self.locked_while_flashing = Firmware::Current().console().input_locked;
            for (uint32_t step = 0; step < kSteps; ++step) {
              self.remaining -= kStep;
              callback();
            }
            return self.flash_answer;
          },
      .Check =
          [](const void* image, FlashProtocol::Callback callback, uint32_t mode) {
            ScriptedFlash& self = *Current();
            callback();
            self.calls.push_back({"check", image, mode, self.control});
            return self.check_answer;
          },
  };
  FlashInfoRecord info{.version_major = "43",
                       .version_minor = "01",
                       .date = "03/04/2019",
                       .control = &control,
                       .remaining = &remaining,
                       .model = "ZELTA Q9-ULTRA",
                       .error = "Flash part not erased"};
  uint32_t control = 0;
  uint32_t remaining = kSteps * kStep;
  int32_t check_answer = 0;
  int32_t flash_answer = 0;
  bool locked_while_flashing = false;
  std::vector<Call> calls;

  // How many times `Flash` was called.
  [[nodiscard]] size_t Writes() const {
    return static_cast<size_t>(std::count_if(
        calls.begin(), calls.end(), [](const Call& call) { return call.what == "flash"; }));
  }
};

// The scripted flash that the protocol's functions act for, for as long as it lives.
struct CurrentScriptedFlash : ScriptedFlash {
  CurrentScriptedFlash() { Current() = this; }
  ~CurrentScriptedFlash() { Current() = nullptr; }
  CurrentScriptedFlash(const CurrentScriptedFlash&) = delete;
  CurrentScriptedFlash& operator=(const CurrentScriptedFlash&) = delete;
};

}  // namespace vorn::test
