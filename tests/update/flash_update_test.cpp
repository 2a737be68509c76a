#include "update/flash/flash_update.h"

#include <gmock/gmock.h>

#include "platform/base/byte_writer.h"
#include "platform/uefi/abi/hob.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/text_console.h"
#include "tests/update/support/image_samples.h"
#include "tests/update/support/scripted_flash.h"
#include "tools/capsule/capsule_writer.h"

namespace vorn::update {
namespace {

using namespace std::chrono_literals;
using Notice = FlashScreen::Notice;
using testing::ElementsAre;
using testing::Pair;

using test::CurrentScriptedFlash;
using test::ScriptedFlash;

class RecordingScreen : public FlashScreen {
 public:
  void ShowFlashWorkingState() override { working = true; }
  void ShowProgress(uint32_t done, uint32_t total) override { progress.emplace_back(done, total); }
  void ShowNotice(Notice notice) override {
    notices.push_back(notice);
    while (wait_for_ever) uefi::Stall(100ms);
  }

  bool working = false;
  bool wait_for_ever = false;
  std::vector<std::pair<uint32_t, uint32_t>> progress;
  std::vector<Notice> notices;
};

class Flashing : public test::FirmwareTest {
 protected:
  Flashing() { test::InstallDecompressService(firmware); }

  // An image whose flash driver, once started, installs `driver`'s protocol.
  Bytes ImageWith(ScriptedFlash& driver, EFI_STATUS load_status = EFI_SUCCESS,
                  tools::DriverPlacement placement = tools::DriverPlacement::kPacked) {
    const Bytes program = firmware.programs().Define(
        [this, &driver](EFI_HANDLE) {
          ++started;
          firmware.Install(driver.protocol);
          return EFI_SUCCESS;
        },
        load_status);
    return tools::MakeCapsule(test::kSampleIdentity, tools::MakeFirmwareVolume(program, placement));
  }

  CurrentScriptedFlash flash;
  int started = 0;
  RecordingScreen screen;
  bool& input_locked = firmware.console().input_locked;
};

TEST_F(Flashing, StartOnlyTheLatestDriverOfTheImageThatWasLoaded) {
  ScriptedFlash earlier;
  ASSERT_OK(LoadFlashDriver(ImageWith(earlier)));
  ASSERT_OK(LoadFlashDriver(ImageWith(flash, EFI_SUCCESS, tools::DriverPlacement::kNested)));
  EXPECT_EQ(started, 2);
  EXPECT_EQ(uefi::HandlesWith<FlashProtocol>().size(), 1u);
  EXPECT_EQ(uefi::Locate<FlashProtocol>(), &flash.protocol);
}

TEST_F(Flashing, NeverStartADriverThatTheFirmwareRefusesToLoad) {
  EXPECT_EQ(LoadFlashDriver(ImageWith(flash, EFI_SECURITY_VIOLATION)), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(uefi::Locate<FlashProtocol>(), nullptr);
}

TEST_F(Flashing, RefuseImagesWithoutADriver) {
  const Bytes random = [] {
    Bytes bytes(8192);
    uint32_t seed = 1;
    for (uint8_t& byte : bytes)
      byte = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    return bytes;
  }();
  Bytes cut = ImageWith(flash);
  cut.resize(cut.size() / 2);
  for (const Bytes& image : {random, cut}) {
    EXPECT_NE(LoadFlashDriver(image), EFI_SUCCESS);
  }
  EXPECT_EQ(started, 0);
}

TEST_F(Flashing, CheckTheWholeBufferWithTheControlWord) {
  const Bytes image = ImageWith(flash);
  EXPECT_EQ(CheckFlashImage(image, EFI_ALREADY_STARTED, flash.protocol), EFI_ALREADY_STARTED);
  flash.check_answer = 3;
  EXPECT_EQ(CheckFlashImage(image, EFI_SUCCESS, flash.protocol), EFI_UNSUPPORTED);
  ASSERT_EQ(flash.calls.size(), 2u);
  EXPECT_EQ(flash.calls[0].image, image.data());
  EXPECT_EQ(flash.calls[0].mode, FlashProtocol::kMode);
  EXPECT_EQ(flash.calls[0].control, FlashProtocol::kControl);
}

TEST_F(Flashing, WriteWithTheKeyboardLockedAndShowTheProgress) {
  firmware.Install(flash.protocol);
  const Bytes image = ImageWith(flash);
  const FlashOutcome outcome = FlashImage(image, screen);
  EXPECT_EQ(outcome.status, EFI_SUCCESS);
  EXPECT_TRUE(screen.working);
  EXPECT_TRUE(flash.locked_while_flashing);
  EXPECT_THAT(screen.progress,
              ElementsAre(Pair(25, 100), Pair(50, 100), Pair(75, 100), Pair(100, 100)));
  EXPECT_EQ(flash.calls.at(0).image, image.data());
  EXPECT_EQ(flash.calls.at(0).control, FlashProtocol::kControl);
  EXPECT_TRUE(input_locked);  // Given back by the finishing sequence.
}

TEST_F(Flashing, UnlockAndGiveTheDriversTextWhenTheWriteFails) {
  firmware.Install(flash.protocol);
  flash.flash_answer = 1;
  const std::string long_error(1000, 'e');
  FlashOutcome outcome = FlashImage(ImageWith(flash), screen);
  EXPECT_EQ(outcome.status, EFI_UNSUPPORTED);
  EXPECT_EQ(outcome.message, u"Flash part not erased");
  EXPECT_TRUE(flash.locked_while_flashing);
  EXPECT_FALSE(input_locked);

  flash.info.error = long_error.c_str();
  outcome = FlashImage(ImageWith(flash), screen);
  EXPECT_EQ(outcome.message, std::u16string(kFlashMessageSize - 1, u'e'));
  EXPECT_FALSE(input_locked);
}

TEST_F(Flashing, TellWhenThereIsNoDriverToWrite) {
  const FlashOutcome outcome = FlashImage(ImageWith(flash), screen);
  EXPECT_EQ(outcome.status, EFI_NOT_FOUND);
  EXPECT_EQ(outcome.message, u"Updating failed!");
  EXPECT_FALSE(input_locked);
}

TEST_F(Flashing, IgnoreAProgressCounterThatGrows) {
  firmware.Install(flash.protocol);
  flash.remaining = 10;  // Falls below zero and wraps.
  EXPECT_EQ(FlashImage(ImageWith(flash), screen).status, EFI_SUCCESS);
  EXPECT_TRUE(screen.progress.empty());
}

TEST_F(Flashing, ResetWhenNobodyAnswersTheSuccessBox) {
  screen.wait_for_ever = true;
  input_locked = true;  // As a successful write leaves it.
  firmware.processor().Start([&] { FinishUpdate(screen); });
  firmware.processor().RunFor(4900ms);
  EXPECT_TRUE(firmware.processor().running());
  firmware.processor().RunFor(200ms);
  EXPECT_EQ(firmware.processor().reset(), EfiResetCold);
  EXPECT_THAT(screen.notices, ElementsAre(Notice::kUpdated));
  EXPECT_FALSE(input_locked);
}

// A hand-off list that keeps the image in memory, as the firmware does after a capsule reset.
Bytes CapsuleBlock(const Bytes& image) {
  const EFI_HOB_UEFI_CAPSULE hob{
      .Header = {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
      .BaseAddress = reinterpret_cast<uintptr_t>(image.data()),
      .Length = image.size()};
  return ByteWriter().Write(hob).Take();
}

TEST_F(Flashing, FlashTheKeptCapsuleInTheFlashUpdateMode) {
  const Bytes image = ImageWith(flash);
  firmware.SetBootMode(BOOT_ON_FLASH_UPDATE, CapsuleBlock(image));
  firmware.processor().Start([&] { RunAutomaticCapsuleUpdate(screen); });
  firmware.processor().RunFor(1s);
  EXPECT_EQ(firmware.processor().reset(), EfiResetCold);
  ASSERT_EQ(flash.calls.size(), 2u);
  EXPECT_EQ(flash.calls[0].what, "check");
  EXPECT_EQ(flash.calls[1].what, "flash");
  EXPECT_EQ(flash.calls[1].image, image.data());
  EXPECT_THAT(screen.notices, ElementsAre(Notice::kUpdated));
}

TEST_F(Flashing, TellWhenTheKeptCapsuleFails) {
  const Bytes image = ImageWith(flash);
  struct Case {
    uint32_t boot_mode;
    Bytes blocks;
    int32_t check_answer;
    std::vector<Notice> notices;
  };
  const Case cases[] = {
      {BOOT_WITH_FULL_CONFIGURATION, CapsuleBlock(image), 0, {}},
      {BOOT_ON_FLASH_UPDATE, {}, 0, {Notice::kUpdateFailed}},
      {BOOT_ON_FLASH_UPDATE, CapsuleBlock(image), 1, {Notice::kUpdateFailed}},
  };
  for (const Case& c : cases) {
    RecordingScreen screen;
    flash.check_answer = c.check_answer;
    flash.calls.clear();
    firmware.SetBootMode(c.boot_mode, c.blocks);
    RunAutomaticCapsuleUpdate(screen);
    EXPECT_EQ(screen.notices, c.notices) << c.boot_mode;
    EXPECT_TRUE(std::none_of(flash.calls.begin(), flash.calls.end(),
                             [](const auto& call) { return call.what == "flash"; }));
  }
}

}  // namespace
}  // namespace vorn::update
