// The engine on the host firmware, with nothing above it: add drivers, open setup, edit, save.
#pragma once

#include <list>

#include "engine/variables/callbacks.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocols/post_flow.h"
#include "tests/engine/support/test_driver.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::test {

class EngineTest : public FirmwareTest {
 protected:
  // The setup data lists only the engine's own variables.
  EngineTest();

  // A form set with one form, titled "Page", and a GUID that no other has.
  tools::forms::FormSet FormSetOf(tools::forms::Items items);

  TestDriver& AddDriver(const tools::forms::FormSet& form_set);
  // Its pages are also the setup data's ready-made ones.
  TestDriver& AddBoardDriver(const tools::forms::FormSet& form_set);
  void RemoveDriver(const TestDriver& driver);

  // What the front end does first.
  static void OpenSetup();

  // The control with that prompt. It is a failure if there is none.
  static engine::ControlInfo& Control(std::u16string_view prompt);
  static uint64_t Value(std::u16string_view prompt);
  // Changes the value as the user would, and gives the driver's answer.
  static EFI_STATUS Change(std::u16string_view prompt, uint64_t value);

  size_t TimesSignalled(const EFI_GUID& guid);
  // "title: text" of each message box so far.
  static std::vector<std::u16string>& Boxes();

 private:
  PostFlowProtocol post_flow_{};
  std::list<TestDriver> drivers_;
  uint8_t form_sets_made_ = 0;
};

}  // namespace vorn::test
