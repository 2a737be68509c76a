#include "utilities/storage_list.h"

#include <array>
#include <optional>
#include <string>

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/protocols/board_sensors.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/protocol.h"
#include "utilities/board_text.h"
#include "utilities/nvme_drives.h"
#include "utilities/processor_id.h"

namespace vorn::utilities {
namespace {

constexpr size_t kFirstM2Line = 6;
constexpr size_t kSecondM2Line = 7;

// Where the chipset's AHCI ports come out on the board: 1-based lines, by port.
constexpr std::array<uint8_t, 8> kChipsetPortLines{1, 2, 5, 6, 3, 4, 7, 8};
constexpr uint32_t kChipsetPortOnSecondM2 = 6;

// The processor's root ports that the chipset may hang on, as the chipset's link names them.
constexpr std::array<PciFunction, 20> kRootPorts{{
    {0, 2, 1}, {0, 2, 2}, {0, 2, 3}, {0, 2, 4}, {0, 2, 5}, {0, 1, 1}, {0, 1, 2},
    {0, 1, 3}, {0, 1, 4}, {0, 1, 5}, {0, 1, 6}, {0, 1, 7}, {0, 3, 1}, {0, 3, 2},
    {0, 3, 3}, {0, 3, 4}, {0, 3, 5}, {0, 3, 6}, {0, 3, 7}, {0, 4, 1},
}};

constexpr uint16_t kSecondaryBusOffset = 0x19;
constexpr uint8_t kSubClassOffset = 0x0A;
constexpr uint8_t kIdeSubClass = 0x01;
constexpr uint8_t kSecondIdeFunction = 5;
constexpr size_t kLinesPerIdeFunction = 4;
constexpr PciFunction kChipsetSata{0, 0, 1};  // Device and function on the chipset's bus.

// The processors whose SATA sits behind a bridge, and where on its bus.
constexpr uint32_t kDirectSataSignature = 0x660F00;
constexpr uint32_t kBridgedSataFunction2Signature = 0x800F00;
constexpr uint8_t kBridgedSataDeviceFunction2 = 2;
constexpr uint8_t kBridgedSataDeviceFunction0 = 0;

// IDENTIFY data, by word.
namespace identify {
constexpr size_t kSize = 512;
constexpr size_t kGeneralConfiguration = 0;
constexpr size_t kModel = 27;
constexpr size_t kModelBytes = 40;
constexpr size_t kSectors28 = 60;
constexpr size_t kCommandSets = 83;
constexpr size_t kSectors48 = 100;
constexpr size_t kSectorSizeInfo = 106;
constexpr size_t kLogicalSectorWords = 117;
constexpr uint16_t kPacketDevice = 1u << 15;
constexpr uint16_t kAddress48 = 1u << 10;
constexpr uint16_t kSectorInfoValid = 1u << 14;
constexpr uint16_t kSectorInfoInvalid = 1u << 15;
constexpr uint16_t kLongLogicalSectors = 1u << 12;
}  // namespace identify

constexpr uint64_t kDefaultSectorBytes = 512;
constexpr uint64_t kBytesPerGigabyte = 1'000'000'000;
constexpr uint64_t kBytesPerTenth = 100'000'000;
constexpr uint64_t kBytesPerMegabyte = 1'048'576;

struct StorageTable {
  std::optional<std::array<std::u16string, kStorageLineCount>> lines;
};

StorageTable& Table() { return Global<StorageTable>(); }

std::u16string Label(size_t line) {
  if (line == kFirstM2Line) return u"M.2_1: ";
  if (line == kSecondM2Line) return u"M.2_2: ";
  return WideSPrint(u"SATA6G_%d: ", line + 1);
}

std::u16string Line(std::u16string_view label, std::u16string_view value) {
  return std::u16string(kGreyEscape) + std::u16string(label) + std::u16string(kWhiteEscape) +
         std::u16string(value);
}

std::u16string EmptyLine(size_t line) { return Line(Label(line), kNotAvailable); }

// Where a drive's controller sits, as its device path's first PCI node tells.
struct DriveRoute {
  bool behind_chipset;
  uint8_t node_function;
  PciFunction controller;
};

std::optional<PciNodeData> FirstPciNode(const uefi::DevicePath& path) {
  const auto node = path.Find(DevicePathKind::kPci);
  if (!node) return std::nullopt;
  const auto data = node->As<PciNodeData>();
  if (!data) return std::nullopt;
  return *data;
}

class StorageWalk {
 public:
  StorageWalk(const ProcessorWiring& wiring, const ChipsetRootPort& chipset,
              EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& root_bridge)
      : wiring_(wiring), chipset_(chipset), root_bridge_(root_bridge) {}

  // False ends the walk.
  bool Visit(EFI_HANDLE handle, std::array<std::u16string, kStorageLineCount>& lines);

 private:
  std::optional<PciFunction> ChipsetController() const;
  std::optional<PciFunction> ProcessorController() const;
  uint8_t SubClass(PciFunction controller) const;
  std::optional<size_t> LineOf(const DriveRoute& route, uint8_t sub_class,
                               EFI_DISK_INFO_PROTOCOL& disk) const;

  const ProcessorWiring& wiring_;
  const ChipsetRootPort& chipset_;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& root_bridge_;
};

uint8_t SecondaryBus(PciFunction bridge) { return ReadPciByte(bridge, kSecondaryBusOffset); }

std::optional<PciFunction> StorageWalk::ChipsetController() const {
  const auto* link = uefi::Locate<ChipsetLinkProtocol>();
  if (!link || !link->link) return std::nullopt;
  const uint8_t index = link->link->root_port_index;
  // Beyond the table lies kNoRootPort, and any index that the link should not have given.
  static_assert(ChipsetLinkRecord::kNoRootPort >= kRootPorts.size());
  if (index >= kRootPorts.size()) return std::nullopt;
  return PciFunction{SecondaryBus(kRootPorts[index]), kChipsetSata.device, kChipsetSata.function};
}

std::optional<PciFunction> StorageWalk::ProcessorController() const {
  if (wiring_.signature == kDirectSataSignature) return wiring_.sata_root;
  const uint8_t function = wiring_.signature == kBridgedSataFunction2Signature
                               ? kBridgedSataDeviceFunction2
                               : kBridgedSataDeviceFunction0;
  return PciFunction{SecondaryBus(wiring_.sata_root), 0, function};
}

uint8_t StorageWalk::SubClass(PciFunction controller) const {
  // A class that cannot be read counts as no storage.
  return uefi::ReadConfigByte(root_bridge_, controller.bus, controller.device, controller.function,
                              kSubClassOffset)
      .ValueOr(0);
}

std::optional<size_t> StorageWalk::LineOf(const DriveRoute& route, uint8_t sub_class,
                                          EFI_DISK_INFO_PROTOCOL& disk) const {
  // A drive that cannot say where it hangs, such as a USB stick, is on no port.
  const auto place = uefi::WhichIde(disk);
  if (!place) return std::nullopt;
  const auto [channel, device] = *place;
  size_t line = 0;
  if (sub_class == kIdeSubClass) {
    line = device + 2 * size_t{channel};
    if (line == 1 || line == 2) line = 3 - line;
    if (route.node_function == kSecondIdeFunction) line += kLinesPerIdeFunction;
  } else if (route.behind_chipset) {
    if (channel >= kChipsetPortLines.size()) return std::nullopt;
    line = channel == kChipsetPortOnSecondM2 ? kSecondM2Line : kChipsetPortLines[channel] - 1;
  } else {
    line = channel;
    const size_t moved = wiring_.signature == kBridgedSataFunction2Signature ? 3 : 1;
    if (line == moved) line = kFirstM2Line;
  }
  if (line >= kStorageLineCount) return std::nullopt;
  return line;
}

Result<Bytes> ReadIdentifyData(EFI_DISK_INFO_PROTOCOL& disk) {
  Bytes data = TRY(uefi::Identify(disk, identify::kSize));
  if (data.size() < identify::kSize) return EFI_DEVICE_ERROR;
  return data;
}

uint16_t Word(ByteSpan data, size_t word) {
  return ByteReader(data.subspan(word * 2)).Read<uint16_t>().ValueOr(0);
}

uint32_t DoubleWord(ByteSpan data, size_t word) {
  return ByteReader(data.subspan(word * 2)).Read<uint32_t>().ValueOr(0);
}

std::string ModelOf(ByteSpan data) {
  std::string model(identify::kModelBytes, '\0');
  const ByteSpan raw = data.subspan(identify::kModel * 2, identify::kModelBytes);
  for (size_t at = 0; at + 1 < raw.size(); at += 2) {
    model[at] = static_cast<char>(raw[at + 1]);
    model[at + 1] = static_cast<char>(raw[at]);
  }
  model.resize(model.find('\0') == std::string::npos ? model.size() : model.find('\0'));
  model.erase(model.find_last_not_of(' ') + 1);
  return model;
}

uint64_t CapacityOf(ByteSpan data) {
  using namespace identify;
  if (!(Word(data, kCommandSets) & kAddress48)) {
    return uint64_t{DoubleWord(data, kSectors28)} * kDefaultSectorBytes;
  }
  const uint64_t sectors = ByteReader(data.subspan(kSectors48 * 2)).Read<uint64_t>().ValueOr(0);
  const uint16_t info = Word(data, kSectorSizeInfo);
  const bool long_sectors =
      (info & kSectorInfoValid) && !(info & kSectorInfoInvalid) && (info & kLongLogicalSectors);
  const uint64_t sector_bytes =
      long_sectors ? uint64_t{DoubleWord(data, kLogicalSectorWords)} * 2 : kDefaultSectorBytes;
  return sectors * sector_bytes;
}

// In tenths of a gigabyte; a drive too small to fill one would read as empty, so it is told in
// megabytes, counted as the boot options' names count them.
std::u16string SizedLine(size_t line, std::string_view model, uint64_t bytes) {
  if (bytes > 0 && bytes < kBytesPerTenth) {
    return Line(Label(line),
                WideSPrint(u"%a (%ldMB)", std::string(model), bytes / kBytesPerMegabyte));
  }
  return Line(Label(line),
              WideSPrint(u"%a (%ld.%ldGB)", std::string(model), bytes / kBytesPerGigabyte,
                         bytes % kBytesPerGigabyte / kBytesPerTenth));
}

std::u16string DriveLine(size_t line, ByteSpan data) {
  const std::string model = ModelOf(data);
  if (Word(data, identify::kGeneralConfiguration) & identify::kPacketDevice) {
    return Line(WideSPrint(u"SATA6G_%d: ", line + 1), WideSPrint(u"%a ATAPI", model));
  }
  return SizedLine(line, model, CapacityOf(data));
}

bool StorageWalk::Visit(EFI_HANDLE handle, std::array<std::u16string, kStorageLineCount>& lines) {
  auto* disk = uefi::ProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle);
  const auto path = uefi::DevicePath::Of(handle);
  if (!disk || !path) return true;
  const auto node = FirstPciNode(*path);
  if (!node) return true;

  std::optional<PciFunction> controller;
  const bool behind_chipset =
      node->Device == chipset_.port.device && node->Function == chipset_.port.function;
  if (behind_chipset) {
    if (IsForeignStorageController(*path)) return true;
    controller = ChipsetController();
    if (!controller) return false;
  } else if (node->Device == wiring_.sata_root.device &&
             node->Function == wiring_.sata_root.function) {
    controller = ProcessorController();
  } else {
    return true;
  }

  const DriveRoute route{behind_chipset, node->Function, *controller};
  const auto line = LineOf(route, SubClass(route.controller), *disk);
  if (!line) return true;
  const auto data = ReadIdentifyData(*disk);
  if (!data) return true;
  lines[*line] = DriveLine(*line, *data);
  return true;
}

// The M.2 sockets take NVMe drives too, which no port of the SATA walk names: each controller takes
// the first socket that holds no drive yet. One behind the chipset is on an add-on card, as above.
void AddNvmeDrives(const ChipsetRootPort& chipset,
                   std::array<std::u16string, kStorageLineCount>& lines) {
  std::vector<size_t> free;
  for (const size_t line : {kFirstM2Line, kSecondM2Line}) {
    if (lines[line] == EmptyLine(line)) free.push_back(line);
  }
  auto next = free.begin();
  for (const EFI_HANDLE handle : uefi::HandlesWith<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>()) {
    if (next == free.end()) return;
    auto* controller = uefi::ProtocolOn<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>(handle);
    const auto path = uefi::DevicePath::Of(handle);
    if (!controller || !path) continue;
    const auto node = FirstPciNode(*path);
    if (!node || (node->Device == chipset.port.device && node->Function == chipset.port.function)) {
      continue;
    }
    const auto drive = IdentifyNvmeDrive(*controller);
    if (!drive) continue;
    lines[*next] = SizedLine(*next, drive->model, drive->bytes);
    ++next;
  }
}

}  // namespace

void BuildStorageList() {
  auto& lines = Table().lines.emplace();
  for (size_t line = 0; line < lines.size(); ++line) lines[line] = EmptyLine(line);

  const auto wiring = FindProcessorWiring();
  const auto chipset = FindChipsetRootPort();
  auto* root_bridge = uefi::Locate<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>();
  if (!wiring || !chipset || !root_bridge) return;
  StorageWalk walk(*wiring, *chipset, *root_bridge);
  for (const EFI_HANDLE handle : uefi::HandlesWith<EFI_DISK_INFO_PROTOCOL>()) {
    if (!walk.Visit(handle, lines)) break;
  }
  AddNvmeDrives(*chipset, lines);
}

std::u16string_view GetStorageText(uint8_t port) {
  const auto& lines = Table().lines;
  if (!lines || port >= lines->size()) return {};
  return (*lines)[port];
}

}  // namespace vorn::utilities
