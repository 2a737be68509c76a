// A save of setup that fails at each of its writes in turn, and a save that the power cuts short
// after each of them: the machine boots on, setup opens again, and no boot option is lost.
#include <gmock/gmock.h>

#include "tests/faults/support/whole_machine.h"

namespace vorn::test {
namespace {

constexpr std::u16string_view kSaveCount = u"SetUpdateCountVar";

class SaveFaults : public WholeMachine {
 protected:
  // The board has laid its variables at a first start, and one save has been counted.
  void SetUp() override {
    ASSERT_TRUE(BootToALoader());
    KeepStore();
    writes_ = WritesOfASave();
    // Setup's own variables, the boot order and the board's: a save writes each of them.
    ASSERT_GE(writes_.size(), 10u);
  }

  // What must hold after each fault, before the next.
  void ExpectTheMachineStillWorks(const std::string& fault) {
    firmware.variables().on_write = nullptr;
    EXPECT_TRUE(BootToALoader()) << fault << ": no loader started";
    EXPECT_EQ(LostBootOptions(), "") << fault;
    EXPECT_TRUE(OpenSetup()) << fault << ": setup did not open";
    ResetStore();
  }

  std::vector<std::u16string> writes_;
};

TEST_F(SaveFaults, EachWriteThatFailsIsReportedAndTheMachineBootsOn) {
  for (size_t failing = 0; failing < writes_.size(); ++failing) {
    ResetStore();
    ASSERT_TRUE(OpenSetup());
    size_t count = 0;
    std::u16string failed;
    firmware.variables().on_write = [&](const uefi::VariableName& name) {
      if (count++ != failing) return EFI_SUCCESS;
      failed = name.name;
      return EFI_DEVICE_ERROR;
    };
    ASSERT_TRUE(ChangeASettingAndSave());
    const std::string fault =
        "write " + std::to_string(failing) + " (" + Narrow(failed) + ") failed";
    EXPECT_TRUE(SaveEnded()) << fault;
    // A refused write of a value that storage already holds loses nothing. The board's count of
    // saves is its own, and the settings do not depend on it.
    const std::string lost = failed == kSaveCount ? "" : LostWrites();
    if (!lost.empty())
      EXPECT_TRUE(SaveFailureShown()) << fault << ": " << lost << "lost as if saved";
    ExpectTheMachineStillWorks(fault);
  }
}

TEST_F(SaveFaults, ThePowerCutAfterEachWriteLeavesAMachineThatBoots) {
  for (size_t cut = 0; cut < writes_.size(); ++cut) {
    ResetStore();
    ASSERT_TRUE(OpenSetup());
    size_t count = 0;
    // The store keeps what was written before the cut, and the machine stops right there.
    firmware.variables().on_write = [&](const uefi::VariableName&) -> EFI_STATUS {
      if (count++ == cut) firmware.processor().Reset(EfiResetShutdown);
      return EFI_SUCCESS;
    };
    ASSERT_TRUE(ChangeASettingAndSave());
    EXPECT_TRUE(firmware.processor().RunUntil([this] { return !firmware.processor().running(); }));
    ExpectTheMachineStillWorks("the power cut after write " + std::to_string(cut) + " (" +
                               Narrow(writes_[cut]) + ")");
  }
}

}  // namespace
}  // namespace vorn::test
