// The board's hook functions in the driver's table, run where the engine runs them.
#include <gmock/gmock.h>

#include "engine/core/hooks.h"
#include "platform/base/byte_writer.h"
#include "platform/hardware/registers.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/order_variables.h"
#include "platform/uefi/services.h"
#include "post/boot/boot_entries.h"
#include "post/boot/load_option.h"
#include "post/boot/option_lists.h"
#include "post/hooks/bbs_popup.h"
#include "post/hooks/secure_boot_keys.h"
#include "tests/firmware/firmware_test.h"
#include "tests/post/hooks/signature_list_builder.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using testing::ElementsAre;

using BoardHooks = FirmwareTest;

constexpr uefi::VariableKey kSaveCount{u"SetUpdateCountVar",
                                       "81C76078-BFDE-4368-9790-570914C01A65"_guid};
constexpr uefi::VariableKey kDb{u"db", "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid};
constexpr uefi::VariableKey kDbDefault{u"dbDefault"};

TEST_F(BoardHooks, EachSaveIsCounted) {
  StartBoard();
  engine::RunHook(engine::SaveChangesHook);
  engine::RunHook(engine::SaveChangesHook);
  EXPECT_THAT(firmware.variables().Get(kSaveCount), ElementsAre(2, 0, 0, 0));
}

TEST_F(BoardHooks, LoadingValuesRefreshesTheKeySummary) {
  StartBoard();
  const Bytes defaults = SignatureList();
  firmware.variables().Put(kDbDefault, defaults);
  firmware.variables().Put(kDb, Joined({defaults, SignatureList({.fill = 1})}));
  engine::RunHook(engine::LoadPreviousValuesHook);
  EXPECT_THAT(firmware.variables().Get(post::kSecureVarPresentVariable),
              ElementsAre(0, 0, 0, 3, 0, 0));

  firmware.variables().Put(kDb, defaults);
  engine::RunHook(engine::LoadDefaultsHook);
  EXPECT_THAT(firmware.variables().Get(post::kSecureVarPresentVariable),
              ElementsAre(0, 0, 0, 2, 0, 0));
}

TEST_F(BoardHooks, TheLegacyRegionTakesTheTablesAndIsWipedThroughTheBoardsRegisters) {
  StartBoard();
  constexpr EFI_GUID kAcpi20Table = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
  std::array<uint8_t, 36> rsdp{'R', 'S', 'D', ' ', 'P', 'T', 'R', ' '};
  ASSERT_OK(uefi::Boot().InstallConfigurationTable(&kAcpi20Table, rsdp.data()));
  firmware.registers().writes.clear();
  engine::RunHook(engine::BeforeStartImageHook);

  // The first table lies at the start of the region.
  constexpr uint64_t kRegionStart = 0xF0000;
  EXPECT_EQ(hardware::ReadMemory<uint64_t>(kRegionStart), 0x2052545020445352U);
  EXPECT_EQ(hardware::ReadMemory<uint32_t>(kRegionStart + 48), 0x24454649U) << "IFE$";

  Bytes setup = firmware.variables().Get(kSetupVariable);
  ASSERT_EQ(setup.size(), kSetupVariableSize);
  setup[439] = 1;
  firmware.variables().Put(kSetupVariable, setup);
  engine::RunHook(engine::BootLaunchHook);
  EXPECT_EQ(hardware::ReadMemory<uint64_t>(kRegionStart), 0U);
  EXPECT_EQ(hardware::ReadMemory<uint32_t>(kRegionStart + 48), 0x24454649U) << "only the first";
  for (const auto& write : firmware.registers().writes) {
    EXPECT_NE(write.space, RegisterSpace::kMsr) << "the machine has no such registers";
    EXPECT_FALSE(write.space == RegisterSpace::kMemory && write.address >= kRegionStart &&
                 write.address < 0x100000);
  }
}

// Three loaders on one disk, as options 1, 2 and 3 (3 inactive), and the disk's removable-media
// loader, which counts as 0.
class BootMenuChoice : public FirmwareTest {
 protected:
  void SetUp() override {
    FirmwareTest::SetUp();
    StartBoard();
    MemoryVolume& disk = firmware.AttachVolume(SataDevicePath(0));
    disk.Put(u"EFI\\BOOT\\BOOTX64.EFI", Loader(0));
    for (const uint16_t number : {1, 2, 3}) {
      const std::u16string file = WideSPrint(u"loader%d.efi", number);
      disk.Put(file, Loader(number));
      const uefi::DevicePath path = disk.path().WithFile(u"\\" + file);
      ByteWriter value;
      value.Write(uint32_t{number == 3 ? 0u : 1u})
          .Write(static_cast<uint16_t>(path.bytes().size()));
      value.WriteUcs2String(u"Loader").Write(path.bytes());
      firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
    }
  }

  std::vector<uint8_t> Loader(uint16_t number) {
    return firmware.programs().Define([this, number](EFI_HANDLE) {
      started.push_back(number);
      return EFI_SUCCESS;  // And back to the firmware.
    });
  }

  std::vector<uint16_t> started;
};

TEST_F(BootMenuChoice, TheChosenEntryBootsFirstAndThenTheOthers) {
  firmware.variables().Put(kBootOrderVariable, AsBytes(std::to_array<uint16_t>({1, 2, 3})));
  ASSERT_OK(post::EnumerateLoadOptions());
  const auto& options = post::BootOptions().options;
  const auto second = std::ranges::find(options, uint16_t{2}, &post::BootOption::number);
  ASSERT_NE(second, options.end());
  post::BootNow().selected = static_cast<uint16_t>(second - options.begin());

  engine::RunHook(engine::BbsPopupHook);
  EXPECT_THAT(firmware.variables().Get(post::kBbsPopupCalledVariable),
              ElementsAre(0xAA, 0x55, 0xAA, 0x55));
  // The inactive option 3 is left out.
  EXPECT_THAT(started, ElementsAre(2, 1));
}

// "ESC to boot using defaults": BootNext, then BootOrder up to its first inactive option, whatever
// the order of the option list, then the removable-media loader.
TEST_F(BootMenuChoice, NoChoiceBootsBootNextThenTheBootOrderThenTheRemovableMediaLoader) {
  firmware.variables().Put(kBootOrderVariable, AsBytes(std::to_array<uint16_t>({2, 1, 3})));
  firmware.variables().Put(kBootNextVariable, AsBytes(uint16_t{1}));
  ASSERT_OK(post::EnumerateLoadOptions());
  ASSERT_EQ(post::BootOptions().options.front().number, 1);
  post::BootNow().selected.reset();

  engine::RunHook(engine::BbsPopupHook);
  EXPECT_THAT(started, ElementsAre(1, 2, 1, 0));
  EXPECT_EQ(firmware.variables().Find(kBootNextVariable), nullptr);
}

}  // namespace
}  // namespace vorn::test
