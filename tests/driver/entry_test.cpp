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
  // The driver's file in the board's volume.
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

// The firmware unloads a driver whose entry fails, so the entry must take back all that it gave:
// without its setup data, and when it cannot watch for the consoles, its last step.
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

  const auto refuse_watching = [](const EFI_GUID*, EFI_EVENT, void**) -> EFI_STATUS {
    return EFI_OUT_OF_RESOURCES;
  };
  const struct {
    const char* what;
    const Bytes& volume;
    bool consoles_watchable;
    EFI_STATUS status;
  } cases[] = {{"no setup data", without_setup_data, true, EFI_NOT_FOUND},
               {"no console notifications", with_setup_data, false, EFI_OUT_OF_RESOURCES}};

  for (const auto& [what, volume, consoles_watchable, status] : cases) {
    const EFI_HANDLE image = LoadSetupImage(volume);
    auto& boot = uefi::Boot();
    const auto register_notify = boot.RegisterProtocolNotify;
    if (!consoles_watchable) boot.RegisterProtocolNotify = refuse_watching;
    const Holdings before = Holdings::Of(firmware);

    EXPECT_EQ(StartSetupDriver(image), status) << what;
    boot.RegisterProtocolNotify = register_notify;
    EXPECT_EQ(Holdings::Of(firmware), before) << what;
    EXPECT_FALSE(uefi::Locate<PostFlowProtocol>()) << what;
    EXPECT_FALSE(uefi::Locate<PostKeyQueryProtocol>()) << what;
    firmware.PowerCycle();
  }
}

}  // namespace
}  // namespace vorn::test
