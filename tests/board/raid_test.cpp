// The board's RAID driver as the RAID wizard drives it.
#include "board/raid/raid.h"

#include <gmock/gmock.h>

#include "board/forms/question_callbacks.h"
#include "platform/base/global.h"
#include "platform/protocols/raid_config.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/protocol.h"
#include "tests/utilities/board_fakes.h"

namespace vorn::board {

EFI_STATUS StartRaid(EFI_HANDLE image);

namespace {

using test::FakeSetupServices;

// Port masks have one bit per port, with port 0 lowest: ports 0 and 1 are the SATA disks, and port
// 2 is the PCIe one.
constexpr uint8_t kSataPorts = 0b011;
constexpr uint8_t kAllDisks = 0b111;

class Raid : public test::FirmwareTest {
 protected:
  Raid() { ServeSetup(); }

  // Setup's copy starts out blank, as the variable's first value would.
  void ServeSetup() {
    setup = &FakeSetupServices::Current();
    (*setup)[kRaidConfigVariable] = Bytes(kRaidConfigSize, 0);
    firmware.Install(setup->table);
  }

  // What the driver keeps in memory is gone; its variables are not.
  void Reset() {
    // Setup's protocol is removed before the globals are released, and ServeSetup then fetches the
    // services afresh. access and strings still refer to the old driver until Start finds the new
    // one.
    firmware.Remove<SetupServicesProtocol>();
    ReleaseGlobals();
    ServeSetup();
  }

  // Starts the driver as the board does, and finds it as the wizard does.
  bool Start() {
    // Starting succeeds even when the driver stays away, so its presence is judged by whether its
    // device path can be found.
    EXPECT_OK(StartRaid(nullptr));
    const uefi::DevicePath path =
        uefi::DevicePath().With(DevicePathKind::kHardwareVendor, AsBytes(kRaidDeviceGuid));
    const auto located = uefi::LocateDevicePath(EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid, path);
    if (!located) return false;
    access = uefi::ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(located->handle);
    // The driver's strings are in the package list registered on the handle that also carries its
    // config access.
    for (EFI_HII_HANDLE list : uefi::ListPackageLists()) {
      if (uefi::DriverOfPackageList(list).ValueOr(nullptr) == located->handle) strings = list;
    }
    return access != nullptr;
  }

  // The flag has to be stored before the driver starts, as that is when it decides whether to come
  // up.
  void EnableRaid() {
    firmware.variables().Put(kWizardRaidFlagVariable, Bytes{kRaidEnabledFlag});
    ASSERT_TRUE(Start());
  }

  // The wizard's way: CHANGING, and CHANGED for a value.
  EFI_STATUS Ask(uint16_t question, std::optional<uint8_t> value = std::nullopt) {
    // Without a value the question acts as a link and gets CHANGING alone. With one it gets
    // CHANGING and then CHANGED, unless the first call is refused, in which case that status is
    // the result.
    EFI_IFR_TYPE_VALUE answer{};
    answer.u8 = value.value_or(0);
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    const EFI_IFR_TYPE type = value ? EFI_IFR_TYPE_NUM_SIZE_8 : EFI_IFR_TYPE_REF;
    const EFI_STATUS status =
        access->Callback(access, EFI_BROWSER_ACTION_CHANGING, question, type, &answer, &request);
    if (status != EFI_SUCCESS || !value) return status;
    return access->Callback(access, EFI_BROWSER_ACTION_CHANGED, question, type, &answer, &request);
  }

  // Goes through the create page as a user would: open it, choose a level, or the stripe when
  // there is none, select the disks and confirm. The result is the status of the confirmation
  // alone; the earlier steps are expected to succeed.
  EFI_STATUS Create(std::optional<uint8_t> level_code, uint8_t ports) {
    EXPECT_OK(Ask(raid_question::kOpenCreate));
    if (level_code) {
      EXPECT_OK(Ask(raid_question::kLevel, *level_code));
    } else {
      EXPECT_OK(Ask(raid_question::kStriped, raid_value::kStriped));
    }
    for (size_t port = 0; port < kRaidPortCount; ++port) {
      // A mask of 0b101 selects ports 0 and 2. Each port's question lies kStep after the one
      // before.
      if (!(ports >> port & 1U)) continue;
      const auto question = raid_question::kFirstSelectDisk + raid_question::kStep * port;
      // Selecting is expected to work even for disks that cannot form the volume; the refusal is
      // left to the create step.
      EXPECT_OK(Ask(static_cast<uint16_t>(question), raid_value::kSelected));
    }
    return Ask(raid_question::kCreate);
  }

  // Reads setup's cached copy, which is what the wizard shows, and not the stored variable.
  uint8_t Cached(size_t offset) { return (*setup)[kRaidConfigVariable][offset]; }

  std::string Text(EFI_STRING_ID id) {
    // A missing string reads as "(none)", so a comparison fails with a clear text.
    return Narrow(uefi::ReadHiiString(strings, id, "en-US").ValueOr(u"(none)"));
  }

  FakeSetupServices* setup = nullptr;
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  EFI_HII_HANDLE strings = nullptr;
};

TEST_F(Raid, TheDriverComesUpOnlyOnceRaidModeWasEnabled) {
  EXPECT_FALSE(Start());
  // The tools' request for the wizard leaves the choice to the user.
  firmware.variables().Put(kWizardRaidFlagVariable, Bytes{kOpenRaidWizardFlag});
  Reset();
  EXPECT_FALSE(Start());
  Reset();
  EnableRaid();
  EXPECT_EQ(Cached(raid_offset::kPortsWithDisk), kAllDisks);
  EXPECT_EQ(Cached(raid_offset::kMayJoin), kAllDisks);
  EXPECT_EQ(Cached(raid_offset::kVolumes), 0);
  // Looks at the stored variable this time: the driver must have created it at its full size.
  EXPECT_EQ(uefi::GetVariableAlloc(kRaidConfigVariable)->data.size(), kRaidConfigSize);

  // It stays on after setup has cleared the wizard's flag.
  firmware.variables().Erase(kWizardRaidFlagVariable);
  // What the driver stored earlier survives the reset, so it comes up again without the wizard's
  // flag.
  Reset();
  EXPECT_TRUE(Start());
}

TEST_F(Raid, DisksAreDescribedWithTheirType) {
  EnableRaid();
  // Opening a disk's details fills in strings that all ports share, so they are read before the
  // next port is asked for.
  const auto details = [&](size_t port) {
    EXPECT_OK(
        Ask(static_cast<uint16_t>(raid_question::kFirstDiskDetails + raid_question::kStep * port)));
    return Text(raid_string::kDiskPort) + " " + Text(raid_string::kDiskModel) + ", " +
           Text(raid_string::kDiskSize) + ", " + Text(raid_string::kDiskType);
  };
  EXPECT_EQ(details(0), "Port 0: Kestrel SSD 500GB, 500GB, SATA");
  EXPECT_EQ(details(2), "Port 2: Falcon NVMe 1TB, 1000GB, PCIe");
  // An empty port still answers, with its name and blank fields. The port after the last one,
  // tested next, is not a known question.
  EXPECT_EQ(details(3), "Port 3: , , ");
  EXPECT_EQ(Ask(raid_question::kFirstDiskDetails + raid_question::kStep * kRaidPortCount),
            EFI_UNSUPPORTED);
}

TEST_F(Raid, AMirrorOfTheTwoSataDisksSurvivesAReset) {
  EnableRaid();
  ASSERT_OK(Create(raid_value::kMirror, kSataPorts));
  EXPECT_EQ(Cached(raid_offset::kVolumes), 0b0001);
  // 0b111 without 0b011 leaves 0b100, so only the PCIe disk may still join a volume.
  EXPECT_EQ(Cached(raid_offset::kMayJoin), kAllDisks & ~kSataPorts);

  // The reset also blanks setup's copy, so the volume seen afterwards must come from what the
  // driver stored.
  Reset();
  ASSERT_TRUE(Start());
  EXPECT_EQ(Cached(raid_offset::kVolumes), 0b0001);
  ASSERT_OK(Ask(raid_question::kFirstVolumeDetails));
  EXPECT_EQ(Cached(raid_offset::kVolumeMembers), kSataPorts);
  EXPECT_EQ(Text(raid_string::kVolumeName), "Volume0");
  EXPECT_EQ(Text(raid_string::kVolumeLevel), "RAID1(Mirror)");
  // A mirror offers the space of one member, and the disk on port 0 has 500GB.
  EXPECT_EQ(Text(raid_string::kVolumeSize), "500GB");
  EXPECT_EQ(Text(raid_string::kVolumeStatus), "Normal");
  EXPECT_EQ(Ask(raid_question::kFirstVolumeDetails + raid_question::kStep), EFI_NOT_FOUND);
}

TEST_F(Raid, VolumesThatTheDisksCannotMakeAreRefused) {
  EnableRaid();
  struct Case {
    std::optional<uint8_t> level_code;
    uint8_t ports;
  };
  // Each case breaks one rule. The striped mirror fails because RAID 10 needs at least four disks
  // and only three are present. The level 3 case has enough disks but a code that stands for no
  // level.
  for (const Case& c : {Case{raid_value::kMirror, 0b101},       // SATA with PCIe.
                        Case{raid_value::kParity, kSataPorts},  // Too few.
                        Case{raid_value::kStripedMirror, kAllDisks},
                        Case{raid_value::kMirror, 0b1001},  // No disk on port 3.
                        Case{std::nullopt, 0b001},          // A stripe of one disk.
                        Case{uint8_t{3}, kSataPorts}}) {    // No such level.
    EXPECT_NE(Create(c.level_code, c.ports), EFI_SUCCESS) << int{c.ports};
    EXPECT_EQ(Cached(raid_offset::kVolumes), 0);
  }
  // This succeeds on the same two disks, which shows that the refused attempts did not leave them
  // taken.
  ASSERT_OK(Create(std::nullopt, kSataPorts));
  // A disk of a volume joins no other.
  EXPECT_EQ(Create(raid_value::kMirror, kSataPorts), EFI_ACCESS_DENIED);
  EXPECT_EQ(Cached(raid_offset::kVolumes), 0b0001);
}

TEST_F(Raid, TheToolsButtonAsksForTheWizardAndAReset) {
  EFI_IFR_TYPE_VALUE value{};
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  // The RAID driver is not started in this test, so the button has to work while RAID mode is
  // still off.
  ASSERT_OK(AnswerQuestionCall(
      {nullptr, EFI_BROWSER_ACTION_CHANGED, kRaidWizardQuestion, value, request}));
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_RESET);
  const test::Variables::Stored* flag = firmware.variables().Find(kWizardRaidFlagVariable);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->data, Bytes{kOpenRaidWizardFlag});
  // The flag must outlast the reset that is requested here, since the wizard is opened on the next
  // start.
  EXPECT_EQ(flag->attributes, uefi::kPersistentBootTime);

  // Makes each variable write fail. No reset may be requested then, because the machine would
  // restart without the flag that opens the wizard.
  firmware.variables().on_write = [](const uefi::VariableName&) { return EFI_OUT_OF_RESOURCES; };
  // Cleared because the first call left a reset request in it.
  request = EFI_BROWSER_ACTION_REQUEST_NONE;
  EXPECT_EQ(AnswerQuestionCall(
                {nullptr, EFI_BROWSER_ACTION_CHANGED, kRaidWizardQuestion, value, request}),
            EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_NONE);
}

}  // namespace
}  // namespace vorn::board
