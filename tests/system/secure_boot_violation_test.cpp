// A loader that Secure Boot refuses: the user is told, and the boot goes on with the next option.
#include <gmock/gmock.h>

#include "board/common/board.h"
#include "platform/base/byte_writer.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/post_flow.h"
#include "post/boot/load_option.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kActive = 0x01;
constexpr uefi::VariableKey kTimeout{u"Timeout", board::kBoardGuid};

// A POST interface module of the platform's, which shows the boxes in its own way. The text
// console's own boxes are another matter; this one only notes the titles.
struct BoxRecorder : PostUiOverrideProtocol {
  // Static because the protocol's functions are captureless lambdas with no object to write to.
  // The list therefore outlives a test, and the fixture clears it.
  static std::vector<std::u16string>& Titles() {
    static std::vector<std::u16string> titles;
    return titles;
  }

  // Each box returns at once, so none holds up the boot, and no answer is written. A null title is
  // noted as an empty string, so the box still counts.
  BoxRecorder() {
    MessageBox = [](const char16_t* title, const char16_t*, MessageBoxType, uint8_t*) {
      Titles().push_back(title ? title : u"");
      return EFI_SUCCESS;
    };
    // The parameter pack lets the lambda convert to the member's function type whatever follows
    // the title.
    MessageBoxWithButtons = [](const char16_t* title, auto...) {
      Titles().push_back(title ? title : u"");
      return EFI_SUCCESS;
    };
    TimedMessage = [](const char16_t* title, const char16_t*, uint64_t, EFI_EVENT*) {
      Titles().push_back(title ? title : u"");
      return EFI_SUCCESS;
    };
    Initialize = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; };
    Exchange = [](PostUiExchangeItem, uint8_t, void*, void*) { return EFI_SUCCESS; };
  }
};

class SecureBootViolation : public FirmwareTest {
 protected:
  // Runs before the board boots, so the timeout is already in storage and the recorder installed
  // when the POST looks for them.
  SecureBootViolation() {
    firmware.variables().Put(kTimeout, AsBytes(uint16_t{0}));
    BoxRecorder::Titles().clear();
    firmware.Install(boxes_);
  }

  // A loader on the SATA disk that notes its start, and that LoadImage answers with `refusal`.
  void PutLoaderOption(uint16_t number, EFI_STATUS refusal) {
    const std::u16string file = WideSPrint(u"loader%d.efi", number);
    disk_.Put(file, firmware.programs().Define(
                        [this, number](EFI_HANDLE) {
                          started.push_back(number);
                          return EFI_SUCCESS;
                        },
                        refusal));
    // The volume knows the file as loader1.efi, while the path in the option needs the leading
    // backslash.
    const uefi::DevicePath path = SataDevicePath(0).WithFile(u"\\" + file);
    ByteWriter value;
    value.Write(kActive).Write(static_cast<uint16_t>(path.bytes().size()));
    value.WriteUcs2String(u"Loader").Write(path.bytes());
    firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
  }

  // Puts the refused loader first and a good one second, then boots until a loader starts. That
  // only number 2 is in `started` proves both halves: the first was not run, and the boot did not
  // stop at it.
  void BootPastTheFirstLoader(EFI_STATUS refusal, bool shown = true) {
    PutLoaderOption(1, refusal);
    PutLoaderOption(2, EFI_SUCCESS);
    firmware.variables().Put(kBootOrderVariable, AsBytes(std::to_array<uint16_t>({1, 2})));
    BootBoardCountingSetup(setup_entries);
    // The limit ends a boot that starts no loader, such as one that stays in setup.
    ASSERT_TRUE(firmware.processor().RunUntil([this] { return !started.empty(); }, 60s));
    EXPECT_THAT(started, testing::ElementsAre(2));
    // Exactly one box: the refusal is not reported twice, and the second loader brings none.
    if (shown) {
      EXPECT_THAT(BoxRecorder::Titles(), testing::ElementsAre(u"Secure Boot Violation"));
    } else {
      EXPECT_THAT(BoxRecorder::Titles(), testing::IsEmpty());
    }
    // The programs and the setup's counter refer to this fixture, so the processor is stopped
    // while its members still exist.
    firmware.processor().Stop();
  }

  std::vector<uint16_t> started;
  size_t setup_entries = 0;

 private:
  BoxRecorder boxes_;
  MemoryVolume& disk_ = firmware.AttachVolume(SataDevicePath(0));
};

TEST_F(SecureBootViolation, IsShownForADeniedLoaderAndTheNextOptionBoots) {
  BootPastTheFirstLoader(EFI_ACCESS_DENIED);
}

TEST_F(SecureBootViolation, IsShownForAnUntrustedLoaderAndTheNextOptionBoots) {
  BootPastTheFirstLoader(EFI_SECURITY_VIOLATION);
}

// A loader that fails for another reason is passed over in silence, but the next option still
// boots.
TEST_F(SecureBootViolation, IsNotShownForALoaderThatFailsOtherwise) {
  BootPastTheFirstLoader(EFI_LOAD_ERROR, false);
}

}  // namespace
}  // namespace vorn::test
