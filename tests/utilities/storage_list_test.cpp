#include "utilities/storage_list.h"

#include <deque>

#include <gmock/gmock.h>

#include "platform/base/text.h"
#include "platform/uefi/abi/pci.h"
#include "platform/uefi/abi/storage.h"
#include "tests/utilities/board_fakes.h"
#include "tests/utilities/disk_fakes.h"
#include "utilities/board_text.h"
#include "utilities/pci_window.h"
#include "utilities/processor_id.h"

namespace vorn::utilities {
namespace {

using namespace std::string_literals;
using test::FakeDisk;
using test::FakeNvmeController;
using test::Identify;

constexpr uint32_t kBoardSignature = 0x00800F82;
constexpr uint32_t kPackageType2 = 2u << 28;
constexpr uint8_t kChipsetBus = 2;
constexpr uint8_t kProcessorSataBus = 3;

uefi::DevicePath PathThrough(std::initializer_list<PciNodeData> nodes) {
  uefi::DevicePath path =
      uefi::DevicePath().With(DevicePathKind::kAcpi, AsBytes(AcpiNodeData{.HID = 0x0A0341D0}));
  for (const PciNodeData& node : nodes) path = path.With(DevicePathKind::kPci, AsBytes(node));
  return path;
}

const uefi::DevicePath kChipsetSata = PathThrough({{3, 1}, {1, 0}});
const uefi::DevicePath kProcessorSata = PathThrough({{1, 8}, {2, 0}});

struct FakePciFunction {
  EFI_PCI_IO_PROTOCOL protocol{};
  PciFunction where;
};

class StorageList : public test::FirmwareTest {
 protected:
  StorageList() {
    firmware.registers().cpuid_leaves[0x80000001] = {kBoardSignature, kPackageType2, 0, 0};
    SetWord({0, 1, 3}, 0x18, kChipsetBus << 8);
    SetWord({0, 8, 1}, 0x18, kProcessorSataBus << 8);
    link_record.root_port_index = 7;  // 0:1.3
    link.link = &link_record;
    firmware.Install(link);
    test::InstallAhciRootBridge(root_bridge);
    AddController(kChipsetSata, {kChipsetBus, 0, 1}, 0x43B81022, 0x0106);
  }

  void SetWord(PciFunction where, uint16_t offset, uint32_t value) {
    firmware.registers().at(RegisterSpace::kMemory, PciWindowAddress(where, offset)) = value;
  }

  void AddController(const uefi::DevicePath& path, PciFunction where, uint32_t id,
                     uint16_t class_word) {
    FakePciFunction& function = functions.emplace_back();
    function.where = where;
    function.protocol.GetLocation = [](EFI_PCI_IO_PROTOCOL* self, size_t* segment, size_t* bus,
                                       size_t* device, size_t* number) {
      const PciFunction where = reinterpret_cast<FakePciFunction*>(self)->where;
      *segment = 0;
      *bus = where.bus;
      *device = where.device;
      *number = where.function;
      return EFI_SUCCESS;
    };
    SetWord(where, 0, id);
    SetWord(where, 8, uint32_t{class_word} << 16);
    firmware.Install(function.protocol, firmware.handles().AddDevicePath(path));
  }

  FakeNvmeController& AddNvme(const uefi::DevicePath& path, std::string model,
                              std::vector<FakeNvmeController::Namespace> spaces) {
    return test::AddNvmeController(nvme, path.With(DevicePathKind::kNvme, {}), std::move(model),
                                   std::move(spaces));
  }

  FakeDisk& AddDisk(const uefi::DevicePath& controller, uint32_t channel, const Identify& data) {
    return test::AddDisk(disks, controller, channel, data);
  }

  static std::vector<std::string> Lines() {
    BuildStorageList();
    std::vector<std::string> lines;
    for (uint8_t port = 0; port < kStorageLineCount; ++port) {
      std::u16string text(GetStorageText(port));
      for (const auto escape : {kGreyEscape, kWhiteEscape}) {
        if (const size_t at = text.find(escape); at != text.npos) text.erase(at, escape.size());
      }
      lines.push_back(Narrow(text));
    }
    return lines;
  }

  ChipsetLinkRecord link_record{};
  ChipsetLinkProtocol link{};
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL root_bridge{};
  std::deque<FakePciFunction> functions;
  std::deque<FakeDisk> disks;
  std::deque<FakeNvmeController> nvme;
};

const Identify kTerabyte{"Orca SSD 1TB", 1'953'525'168};

TEST_F(StorageList, EveryPortShowsItsLabelEvenWithoutDrives) {
  EXPECT_THAT(Lines(), testing::ElementsAre("SATA6G_1: N/A", "SATA6G_2: N/A", "SATA6G_3: N/A",
                                            "SATA6G_4: N/A", "SATA6G_5: N/A", "SATA6G_6: N/A",
                                            "M.2_1: N/A", "M.2_2: N/A"));
  std::u16string text(GetStorageText(0));
  EXPECT_EQ(text,
            std::u16string(kGreyEscape) + u"SATA6G_1: " + std::u16string(kWhiteEscape) + u"N/A");
  EXPECT_EQ(GetStorageText(8), u"");
}

TEST_F(StorageList, ChipsetPortsLandOnTheConnectorsTheyAreWiredTo) {
  AddDisk(kChipsetSata, 2, kTerabyte);
  AddDisk(kChipsetSata, 4, {"Port Four", 1'000'000});
  AddDisk(kChipsetSata, 6, {"Port Six", 1'000'000});
  AddDisk(kChipsetSata, 8, {"Port Eight", 1'000'000});
  const auto lines = Lines();
  EXPECT_EQ(lines[4], "SATA6G_5: Orca SSD 1TB (1000.2GB)");
  EXPECT_EQ(lines[2], "SATA6G_3: Port Four (0.5GB)");
  EXPECT_EQ(lines[7], "M.2_2: Port Six (0.5GB)");
  AddDisk(kChipsetSata, 7, {"Port Seven", 1'000'000});
  EXPECT_EQ(Lines()[7], "M.2_2: Port Seven (0.5GB)");
}

TEST_F(StorageList, EachDiskIsSizedWithItsOwnSectors) {
  AddDisk(kChipsetSata, 0, {"Big Sectors", 244'190'646, true, false, 2048});
  AddDisk(kChipsetSata, 1, {"Old Disk", 2'000'000, false});
  const auto lines = Lines();
  EXPECT_EQ(lines[0], "SATA6G_1: Big Sectors (1000.2GB)");
  EXPECT_EQ(lines[1], "SATA6G_2: Old Disk (1.0GB)");
}

TEST_F(StorageList, TheProcessorsOwnPortsIncludeTheFirstM2Socket) {
  AddDisk(kProcessorSata, 3, {"Optical", 0, true, true});
  AddDisk(kProcessorSata, 0, {"Fast", 1'953'525'168});
  const auto lines = Lines();
  EXPECT_EQ(lines[6], "SATA6G_7: Optical ATAPI");
  EXPECT_EQ(lines[0], "SATA6G_1: Fast (1000.2GB)");
}

TEST_F(StorageList, DrivesThatCannotSayWhereOrWhatTheyAreAreLeftOut) {
  AddDisk(kChipsetSata, 0, kTerabyte).where_status = EFI_UNSUPPORTED;  // A USB stick.
  AddDisk(kChipsetSata, 1, kTerabyte).identify_status = EFI_DEVICE_ERROR;
  const uefi::DevicePath card = PathThrough({{3, 1}, {0, 0}});
  AddController(card, {kChipsetBus, 0, 0}, 0x01234567, 0x0108);
  AddDisk(card, 3, kTerabyte);
  EXPECT_THAT(Lines(), testing::Each(testing::EndsWith("N/A")));
}

// 1,953,525,168 blocks of 512 bytes, and 244,190,646 of 4096: both 1000.2GB.
const FakeNvmeController::Namespace kTerabyteSpace{1, 1'953'525'168};

TEST_F(StorageList, NvmeDrivesTakeTheM2SocketsThatNoSataDriveHolds) {
  AddNvme(PathThrough({{0, 4}}), "Swift NVMe 1TB", {kTerabyteSpace});
  AddNvme(PathThrough({{0, 5}}), "Two Spaces", {{1, 1'000'000}, {3, 244'190'646, 12}});
  AddNvme(PathThrough({{0, 6}}), "No Socket Left", {kTerabyteSpace});
  auto lines = Lines();
  EXPECT_EQ(lines[6], "M.2_1: Swift NVMe 1TB (1000.2GB)");
  EXPECT_EQ(lines[7], "M.2_2: Two Spaces (1000.7GB)");

  // A SATA drive in the first socket leaves the second to the first NVMe drive.
  AddDisk(kProcessorSata, 3, {"Socket SATA", 1'000'000});
  lines = Lines();
  EXPECT_EQ(lines[6], "M.2_1: Socket SATA (0.5GB)");
  EXPECT_EQ(lines[7], "M.2_2: Swift NVMe 1TB (1000.2GB)");
}

TEST_F(StorageList, NvmeDrivesThatCannotBeAskedOrSitOnAnAddOnCardAreLeftOut) {
  AddNvme(PathThrough({{3, 1}, {0, 0}}), "Behind The Chipset", {kTerabyteSpace});
  AddNvme(PathThrough({{0, 4}}), "Silent", {kTerabyteSpace}).status = EFI_DEVICE_ERROR;
  AddNvme(PathThrough({{0, 5}}), "Empty", {});
  AddNvme(PathThrough({{0, 6}}), "Answers", {kTerabyteSpace});
  const auto lines = Lines();
  EXPECT_EQ(lines[6], "M.2_1: Empty (0.0GB)");
  EXPECT_EQ(lines[7], "M.2_2: Answers (1000.2GB)");
}

// A drive smaller than a tenth of a gigabyte, as a virtual machine's often is, would read as
// empty: it is told in megabytes of 2^20 bytes, as a boot option's name tells it. From a tenth on,
// the tenths of a gigabyte.
TEST_F(StorageList, ADriveTooSmallForATenthOfAGigabyteIsToldInMegabytes) {
  constexpr uint64_t kSmallBlocks = 131'072;  // 64 MiB in blocks of 512 bytes.
  AddNvme(PathThrough({{0, 4}}), "Small NVMe", {{1, kSmallBlocks}});
  AddDisk(kProcessorSata, 0, {"Small Disk", kSmallBlocks});
  AddDisk(kProcessorSata, 2, {"Tenth Disk", 195'313});  // Just over 100,000,000 bytes.
  const auto lines = Lines();
  EXPECT_EQ(lines[6], "M.2_1: Small NVMe (64MB)");
  EXPECT_EQ(lines[0], "SATA6G_1: Small Disk (64MB)");
  EXPECT_EQ(lines[2], "SATA6G_3: Tenth Disk (0.1GB)");
}

TEST_F(StorageList, WithoutTheChipsetsLinkTheWalkEndsAtTheFirstChipsetDrive) {
  AddDisk(kProcessorSata, 0, kTerabyte);
  AddDisk(kChipsetSata, 0, kTerabyte);
  AddDisk(kProcessorSata, 2, kTerabyte);
  link_record.root_port_index = 20;  // Beyond the table of root ports.
  const auto lines = Lines();
  EXPECT_THAT(lines[0], testing::EndsWith("(1000.2GB)"));
  EXPECT_THAT(lines[2], testing::EndsWith("N/A"));
}

TEST_F(StorageList, ProcessorsOutsideTheBoardsWiringListNothing) {
  AddDisk(kChipsetSata, 0, kTerabyte);
  firmware.registers().cpuid_leaves[0x80000001] = {kBoardSignature, 0, 0, 0};
  EXPECT_THAT(Lines(), testing::Each(testing::EndsWith("N/A")));
}

TEST_F(StorageList, TheProcessorsGenerationFollowsItsSignatureAndPackage) {
  const std::tuple<uint32_t, uint32_t, uint8_t, bool> cases[] = {
      {0x00660F01, kPackageType2, 1, false},
      {0x00800F82, kPackageType2, 2, true},
      {0x00810F10, kPackageType2, 3, false},
      {0x00820F01, kPackageType2, 4, false},
      {0x00800F82, 0, 255, true},
      {0x00A20F10, kPackageType2, 255, false},
  };
  for (const auto& [eax, ebx, generation, model08] : cases) {
    firmware.registers().cpuid_leaves[0x80000001] = {eax, ebx, 0, 0};
    EXPECT_EQ(GetCpuGeneration(), generation) << eax;
    EXPECT_EQ(IsCpuFamily17Model08(), model08) << eax;
  }
  firmware.registers().cpuid_leaves[0x80000001] = {0x00810F10, kPackageType2, 0, 0};
  const auto port = FindChipsetRootPort();
  ASSERT_OK(port);
  EXPECT_EQ(port->port, (PciFunction{0, 1, 2}));
}

}  // namespace
}  // namespace vorn::utilities
