// A flash driver for the flash page's tests, that describes every image alike and writes as told.
#pragma once

#include "platform/protocols/flash.h"

namespace vorn::test {

// Answers flash calls from plain fields that a test sets and reads. The write callback captures
// nothing, so it finds its instance through Current(), which must be set first. `protocol` and
// `info` point into this object, so a copy would still report the original's fields.
struct TestFlash {
  static constexpr uint32_t kStep = 50;

  static TestFlash*& Current() {
    static TestFlash* current = nullptr;
    return current;
  }

  FlashProtocol protocol{
      .info = &info,
      .Flash =
          [](const void*, FlashProtocol::Callback callback, uint32_t) {
            TestFlash& self = *Current();
            ++self.writes;
            while (self.remaining > 0) {
              // Unsigned, so it must start as a multiple of kStep: 100 goes to 50, then 0, with
              // two callbacks; 70 would wrap after 20.
              self.remaining -= kStep;
              callback();
            }
            return self.write_answer;
          },
      .Check = [](const void*, FlashProtocol::Callback, uint32_t) { return 0; },
  };
  FlashInfoRecord info{.version_major = "43",
                       .version_minor = "01",
                       .date = "03/04/2019",
                       .control = &control,
                       .remaining = &remaining,
                       .model = "ZELTA Q9-ULTRA",
                       .error = "Flash part not erased"};
  uint32_t control = 0;
  uint32_t remaining = 100;
  int32_t write_answer = 0;
  int writes = 0;
};

}  // namespace vorn::test
