// The tables that legacy systems look for below 1 MiB: copied through the platform, and wiped
// through the board's registers.
#include "post/hooks/legacy_support.h"

#include <gmock/gmock.h>

#include "platform/protocols/board_variables.h"
#include "platform/protocols/platform_hooks.h"
#include "platform/uefi/services.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::post {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr EFI_GUID kAcpi20Table = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
constexpr EFI_GUID kSmbiosTable = "EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid;
constexpr uint64_t kRegion = 0xF5A40;
constexpr uint64_t kRegionSize = 48;
constexpr uint32_t kSystemConfiguration = 0xC0010010;

struct Copy {
  const void* table;
  uint64_t size;
};

struct FakeLegacyRegion : LegacyRegionTablesProtocol {
  static std::vector<Copy>& Copies() {
    static std::vector<Copy> copies;
    return copies;
  }

  FakeLegacyRegion() {
    Copies().clear();
    CopyToLegacyRegion = [](LegacyRegionTablesProtocol*, const void* table, uint64_t size,
                            uint64_t alignment, uint64_t* address, uint64_t* region_size) {
      if (alignment != 16) return EFI_INVALID_PARAMETER;
      Copies().push_back({table, size});
      *address = kRegion;
      *region_size = kRegionSize;
      return EFI_SUCCESS;
    };
  }
};

class LegacySupportTest : public test::FirmwareTest {
 protected:
  void InstallTables(bool smbios) {
    IgnoreError(uefi::Boot().InstallConfigurationTable(&kAcpi20Table, rsdp_.data()));
    if (smbios) IgnoreError(uefi::Boot().InstallConfigurationTable(&kSmbiosTable, smbios_.data()));
  }

  void StoreLaunch(uint8_t launch) {
    Bytes setup(kSetupVariableSize, 0);
    setup[setup_offset::kCsmLaunch] = launch;
    firmware.variables().Put(kSetupVariable, setup);
  }

  std::vector<uint64_t> ZeroedBytes() {
    std::vector<uint64_t> zeroed;
    for (const auto& write : firmware.registers().writes) {
      if (write.space == RegisterSpace::kMemory && write.value == 0)
        zeroed.push_back(write.address);
    }
    return zeroed;
  }

  std::array<uint8_t, 36> rsdp_{'R', 'S', 'D', ' ', 'P', 'T', 'R', ' '};
  std::array<uint8_t, 31> smbios_{'_', 'S', 'M', '_'};
};

TEST_F(LegacySupportTest, CopiesTheRootPointerTheMarkerAndTheSmbiosEntry) {
  EXPECT_EQ(CopyLegacyRegionTables(), EFI_NOT_FOUND) << "no ACPI tables";
  InstallTables(true);
  EXPECT_EQ(CopyLegacyRegionTables(), EFI_NOT_FOUND) << "no platform module";

  FakeLegacyRegion platform;
  firmware.Install(platform);
  ASSERT_OK(CopyLegacyRegionTables());
  const auto& copies = FakeLegacyRegion::Copies();
  ASSERT_EQ(copies.size(), 3U);
  EXPECT_EQ(copies[0].table, rsdp_.data());
  EXPECT_EQ(copies[0].size, rsdp_.size());
  EXPECT_EQ(std::string(static_cast<const char*>(copies[1].table)), "IFE$");
  EXPECT_EQ(copies[1].size, 5U);
  EXPECT_EQ(copies[2].table, smbios_.data());
  EXPECT_EQ(copies[2].size, smbios_.size());

  FakeLegacyRegion::Copies().clear();
  firmware.variables().Put({u"Exitflag", LegacyRegionTablesProtocol::kGuid}, Bytes{1});
  ASSERT_OK(CopyLegacyRegionTables());
  EXPECT_THAT(FakeLegacyRegion::Copies(), IsEmpty());
}

TEST_F(LegacySupportTest, WipesTheCopyOnlyWhenLegacySupportLaunches) {
  StoreLaunch(1);
  ClearLegacyRegionTables();
  EXPECT_THAT(firmware.registers().writes, IsEmpty()) << "nothing was copied";

  InstallTables(false);
  FakeLegacyRegion platform;
  firmware.Install(platform);
  ASSERT_OK(CopyLegacyRegionTables());

  StoreLaunch(2);
  ClearLegacyRegionTables();
  EXPECT_THAT(firmware.registers().writes, IsEmpty());

  StoreLaunch(1);
  firmware.registers().at(RegisterSpace::kMsr, 0x26E) = 0x1111;
  ClearLegacyRegionTables();
  const std::vector<uint64_t> zeroed = ZeroedBytes();
  ASSERT_EQ(zeroed.size(), kRegionSize);
  EXPECT_EQ(zeroed.front(), kRegion);
  EXPECT_EQ(zeroed.back(), kRegion + kRegionSize - 1);
  // The region's attributes are as they were afterwards.
  EXPECT_EQ(firmware.registers().at(RegisterSpace::kMsr, 0x26E), 0x1111U);
  EXPECT_EQ(firmware.registers().at(RegisterSpace::kMsr, kSystemConfiguration), 0U);
}

}  // namespace
}  // namespace vorn::post
