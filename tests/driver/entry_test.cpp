// The setup driver's entry, started from the board's volume as the loader starts it in QEMU.
#include <gmock/gmock.h>

#include "board/common/board.h"
#include "engine/strings/hii_strings.h"
#include "platform/base/byte_reader.h"
#include "platform/protocols/bgrt_invalidate.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_data.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "resources/strings/common.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"
#include "tools/volume/volume_writer.h"

namespace vorn::test {
namespace {

using testing::ElementsAre;

// What the firmware holds that an image could have left behind.
struct Holdings {
  size_t protocols;
  size_t events;
  size_t pool_blocks;

  static Holdings Of(Firmware& firmware) {
    return {firmware.handles().installed_protocols(), firmware.events().open_events(),
            firmware.pool().live_blocks()};
  }
  bool operator==(const Holdings&) const = default;
};

void PrintTo(const Holdings& held, std::ostream* out) {
  *out << held.protocols << " protocols, " << held.events << " events, " << held.pool_blocks
       << " pool blocks";
}

class DriverEntry : public FirmwareTest {
 protected:
  // The file that the image was loaded from.
  static uefi::FirmwareFile SetupFileOf(EFI_HANDLE image) { return *uefi::FirmwareFileOf(image); }

  // A form browser that was there first, as OVMF's is.
  EFI_FORM_BROWSER2_PROTOCOL other_browser{};
};

TEST_F(DriverEntry, PublishesItsProtocolsOnOneHandleInPlaceOfAnyOtherBrowser) {
  firmware.Install(other_browser);
  StartBoard();

  const std::vector<EFI_HANDLE> engine = uefi::HandlesWith<PostFlowProtocol>();
  ASSERT_EQ(engine.size(), 1);
  EXPECT_THAT(uefi::HandlesWith<EFI_FORM_BROWSER2_PROTOCOL>(), ElementsAre(engine[0]));
  EXPECT_THAT(uefi::HandlesWith<BgrtInvalidateProtocol>(), ElementsAre(engine[0]));
  EXPECT_NE(uefi::Locate<EFI_FORM_BROWSER2_PROTOCOL>(), &other_browser);
}

TEST_F(DriverEntry, FindsItsSetupDataBehindAnotherSectionAndRegistersItsStrings) {
  firmware.Remove<EFI_HII_CONFIG_ROUTING_PROTOCOL>();  // It may come later.
  const EFI_HANDLE image = LoadSetupImage(board::Volume());
  const auto first = uefi::ReadSection(SetupFileOf(image), EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  ASSERT_OK(first);
  ASSERT_NE(*ByteReader(*first).Peek<EFI_GUID>(), kSetupDataSectionGuid)
      << "nothing to look behind";

  ASSERT_OK(StartSetupDriver(image));
  EXPECT_NE(engine::EngineHiiHandle(), nullptr);
  for (const char* language : {"en-US", "fr-FR", "ja-JP"}) {
    EXPECT_EQ(
        engine::GetHiiString(engine::OwnStrings(), strings::kSetupTitle, language).ValueOr({}),
        u"Vorn Setup")
        << language;
  }
}

// Boot services that refuse one thing, as a firmware short of memory would.
struct RefusingServices {
  static EFI_STATUS RefuseWatching(const EFI_GUID*, EFI_EVENT, void**) {
    return EFI_OUT_OF_RESOURCES;
  }
  static EFI_STATUS RefusePostFlow(EFI_HANDLE* handle, const EFI_GUID* protocol,
                                   EFI_INTERFACE_TYPE type, void* interface) {
    if (*protocol == PostFlowProtocol::kGuid) return EFI_OUT_OF_RESOURCES;
    return installing(handle, protocol, type, interface);
  }

  enum Refusal { kNothing, kWatching, kPostFlow };

  explicit RefusingServices(Refusal refusal) : boot(uefi::Boot()), saved(boot) {
    installing = boot.InstallProtocolInterface;
    if (refusal == kWatching) boot.RegisterProtocolNotify = RefuseWatching;
    if (refusal == kPostFlow) boot.InstallProtocolInterface = RefusePostFlow;
  }
  ~RefusingServices() { boot = saved; }

  static inline decltype(EFI_BOOT_SERVICES::InstallProtocolInterface) installing = nullptr;
  EFI_BOOT_SERVICES& boot;
  const EFI_BOOT_SERVICES saved;
};

// The firmware unloads a driver whose entry fails, so the entry must take back all that it gave:
// without its setup data, when it cannot publish its protocol, and when it cannot watch for the
// consoles, its last step.
TEST_F(DriverEntry, AFailedEntryLeavesNothingBehind) {
  const EFI_HANDLE board_image = LoadSetupImage(board::Volume());
  const Bytes setup_data =
      ToBytes(*uefi::ReadSection(SetupFileOf(board_image), EFI_SECTION_FREEFORM_SUBTYPE_GUID, 1));
  ASSERT_EQ(*ByteReader(setup_data).Peek<EFI_GUID>(), kSetupDataSectionGuid);

  const auto volume_with = [](const std::vector<Bytes>& sections) {
    return tools::MakeVolume({tools::MakeFile(board::kSetupDriverFile, EFI_FV_FILETYPE_DRIVER,
                                              tools::JoinSections(sections))});
  };
  Bytes renamed = setup_data;
  renamed[0] ^= 1;
  const Bytes without_setup_data =
      volume_with({tools::MakeSection(EFI_SECTION_FREEFORM_SUBTYPE_GUID, renamed)});
  const Bytes with_setup_data =
      volume_with({tools::MakeSection(EFI_SECTION_FREEFORM_SUBTYPE_GUID, setup_data)});

  const struct {
    const char* what;
    const Bytes& volume;
    RefusingServices::Refusal refusal;
    EFI_STATUS status;
    bool clears_screen;  // It ends as a setup run does.
  } cases[] = {
      {"no setup data", without_setup_data, RefusingServices::kNothing, EFI_NOT_FOUND, true},
      {"no post flow protocol", with_setup_data, RefusingServices::kPostFlow, EFI_OUT_OF_RESOURCES,
       false},
      {"no console notifications", with_setup_data, RefusingServices::kWatching,
       EFI_OUT_OF_RESOURCES, false}};

  for (const auto& [what, volume, refusal, status, clears_screen] : cases) {
    firmware.Install(other_browser);
    const EFI_HANDLE image = LoadSetupImage(volume);
    auto* screen = uefi::SystemTable().ConOut;
    ASSERT_OK(screen->OutputString(screen, u"Earlier text"));
    const Holdings before = Holdings::Of(firmware);
    {
      const RefusingServices services(refusal);
      EXPECT_EQ(StartSetupDriver(image), status) << what;
    }
    EXPECT_NE(firmware.console().Shows(u"Earlier text"), clears_screen) << what;
    EXPECT_FALSE(uefi::Locate<PostFlowProtocol>()) << what;
    EXPECT_FALSE(uefi::Locate<PostKeyQueryProtocol>()) << what;
    EXPECT_FALSE(uefi::Locate<BgrtInvalidateProtocol>()) << what;
    // Past the protocol, the other browser has made way, and stays away.
    const bool browser_stays = refusal != RefusingServices::kWatching;
    Holdings expected = before;
    if (!browser_stays) --expected.protocols;
    EXPECT_EQ(Holdings::Of(firmware), expected) << what;
    EXPECT_EQ(uefi::Locate<EFI_FORM_BROWSER2_PROTOCOL>() == &other_browser, browser_stays) << what;
    firmware.PowerCycle();
  }
}

}  // namespace
}  // namespace vorn::test
