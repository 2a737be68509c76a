/*
 * Builds the handles, device paths and protocol records that a disk controller and its drives
 * leave in the firmware's database. The constructor installs the PCI function and a driver that
 * opens it; AddDrive then hangs a disk and one partition below the same path and opens the
 * controller once more on the disk's behalf. The installed protocols are members of this object,
 * so the destructor takes the handles away before that memory goes. Firmware::Current() must
 * therefore exist from construction to destruction.
 */
#include "tests/firmware/storage.h"

#include <cstring>

#include "platform/uefi/method.h"
#include "platform/uefi/services.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

constexpr AcpiNodeData kPciRoot{.HID = 0x0A0341D0};
constexpr uint16_t kNoPortMultiplier = 0xFFFF;
constexpr uint8_t kGptSignature = 2;
constexpr uint8_t kGptPartitionTable = 2;
constexpr uint32_t kBlockSize = 512;
constexpr EFI_LBA kDiskBlocks = 0x100000;
constexpr EFI_LBA kPartitionStart = 0x800;

// The plain widths count up from 0 for one byte, so EfiPciIoWidthUint32, which is 2, gives 1 << 2
// = 4 bytes.
size_t WidthInBytes(EFI_PCI_IO_PROTOCOL_WIDTH width) { return size_t{1} << width; }

}  // namespace

StorageController::StorageController(PciNodeData slot, Identity identity, std::u16string name)
    : path_(uefi::DevicePath()
                .With(DevicePathKind::kAcpi, AsBytes(kPciRoot))
                .With(DevicePathKind::kPci, AsBytes(slot))) {
  Firmware& firmware = Firmware::Current();
  pci_.Pci.Read = uefi::Method<&PciFunction::Read>;
  // The identity fills the first four bytes of the configuration space: a 16-bit read at offset 0
  // gives the vendor, and one at offset 2 the device.
  std::memcpy(pci_.config.data(), &identity, sizeof(identity));
  const EFI_HANDLE controller = firmware.Install(pci_, firmware.handles().AddDevicePath(path_));

  names_.GetControllerName = uefi::Method<&Names::ControllerName>;
  names_.SupportedLanguages = "en-US;en";
  names_.controller = controller;
  names_.name = std::move(name);
  driver_ = firmware.Install<EFI_COMPONENT_NAME2_PROTOCOL>(names_);
  // This open is the record that ties the driver to the controller. Without it the two handles
  // would be unrelated in the database.
  IgnoreError(uefi::Boot().OpenProtocol(controller, &EFI_PCI_IO_PROTOCOL::kGuid, nullptr, driver_,
                                        controller, EFI_OPEN_PROTOCOL_BY_DRIVER));
}

StorageController::~StorageController() {
  Handles& handles = Firmware::Current().handles();
  for (Disk& disk : disks_) {
    // A drive has either a volume or a bare partition handle, depending on `file_system`, so just
    // one of these two steps applies to it.
    if (disk.volume) disk.volume->Unplug();
    if (disk.partition) handles.RemoveHandle(disk.partition);
    handles.RemoveHandle(disk.handle);
  }
  handles.RemoveHandle(driver_);
  handles.RemoveHandle(names_.controller);
}

StorageController::Drive StorageController::AddDrive(DevicePathKind bus, ByteSpan node, Place place,
                                                     bool file_system) {
  Firmware& firmware = Firmware::Current();
  // The list keeps its elements in place as it grows. That matters because the installed protocols
  // and their Media pointers refer into this Disk.
  Disk& disk = disks_.emplace_back();
  disk.info.WhichIde = uefi::Method<&DiskInfo::Which>;
  disk.info.place = place;
  // LastBlock is an index and not a count: 0x100000 blocks of 512 bytes make 512 MiB, and the last
  // is 0xFFFFF.
  disk.media = {.MediaPresent = true, .BlockSize = kBlockSize, .LastBlock = kDiskBlocks - 1};
  disk.block_io.Media = &disk.media;

  const uefi::DevicePath disk_path = path_.With(bus, node);
  const EFI_HANDLE handle =
      firmware.Install(disk.info, firmware.handles().AddDevicePath(disk_path));
  firmware.Install(disk.block_io, handle);
  disk.handle = handle;
  // Opened by the driver for the disk's handle, which is what makes the drive a child of the
  // controller.
  IgnoreError(uefi::Boot().OpenProtocol(names_.controller, &EFI_PCI_IO_PROTOCOL::kGuid, nullptr,
                                        driver_, handle, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER));

  // Each drive's partition is told apart by its signature.
  HardDriveNodeData partition{.PartitionNumber = 1,
                              .PartitionStart = kPartitionStart,
                              .PartitionSize = kDiskBlocks - kPartitionStart,
                              .MBRType = kGptPartitionTable,
                              .SignatureType = kGptSignature};
  // The new disk is already in the list, so the first drive gets 1 and the second 2. The handle's
  // bytes behind it tell apart drives of different controllers that have the same number.
  partition.Signature[0] = static_cast<uint8_t>(disks_.size());
  std::memcpy(&partition.Signature[1], &handle, sizeof(handle));
  const uefi::DevicePath partition_path =
      disk_path.With(DevicePathKind::kHardDrive, AsBytes(partition));
  // Blocks are counted from the start of the partition: 0x100000 - 0x800 = 0xFF800 of them, so the
  // last is 0xFF7FF.
  const EFI_BLOCK_IO_MEDIA partition_media{.MediaPresent = true,
                                           .LogicalPartition = true,
                                           .BlockSize = kBlockSize,
                                           .LastBlock = partition.PartitionSize - 1};
  if (file_system) {
    disk.volume = &firmware.AttachVolume(partition_path);
    disk.volume->media = partition_media;
  } else {
    // Without a file system the partition still gets a handle with block access, so it can be
    // found but offers no volume.
    disk.partition_media = partition_media;
    disk.partition_block_io.Media = &disk.partition_media;
    disk.partition =
        firmware.Install(disk.partition_block_io, firmware.handles().AddDevicePath(partition_path));
  }
  // The short form starts at the hard-drive node, with no controller or disk node before it. Its
  // signature is what links it to the full path.
  return {handle, disk_path,
          uefi::DevicePath().With(DevicePathKind::kHardDrive, AsBytes(partition)), disk.volume};
}

StorageController::Drive StorageController::AddSataDrive(uint16_t port, bool file_system) {
  // The port serves as the channel too, and the device is 0 because no port multiplier sits in
  // between.
  return AddDrive(DevicePathKind::kSata, AsBytes(SataNodeData{port, kNoPortMultiplier, 0}),
                  {port, 0}, file_system);
}

EFI_STATUS StorageController::PciFunction::Read(EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                                                size_t count, void* buffer) {
  const size_t size = WidthInBytes(width) * count;
  // The offset is checked first, so that the subtraction cannot wrap. At offset 254 two bytes are
  // left: one 16-bit read succeeds and two are refused.
  if (!buffer || width > EfiPciIoWidthUint32 || offset > config.size() ||
      size > config.size() - offset) {
    return EFI_INVALID_PARAMETER;
  }
  std::memcpy(buffer, config.data() + offset, size);
  return EFI_SUCCESS;
}

EFI_STATUS StorageController::Names::ControllerName(EFI_HANDLE asked, EFI_HANDLE,
                                                    const char* language, const char16_t** answer) {
  // The child handle is ignored, so a question about a drive gets the controller's name as well.
  // The answer points into `name` and is good only as long as this object lives.
  if (asked != controller || !language || !answer) return EFI_UNSUPPORTED;
  if (std::strcmp(language, "en-US") != 0 && std::strcmp(language, "en") != 0) {
    return EFI_UNSUPPORTED;
  }
  *answer = name.c_str();
  return EFI_SUCCESS;
}

void StorageController::SetModel(EFI_HANDLE disk, std::string_view model) {
  for (Disk& each : disks_) {
    // A handle that belongs to none of the drives changes nothing, and no error is reported.
    if (each.handle != disk) continue;
    each.info.Interface = EFI_DISK_INFO_PROTOCOL::kAhciInterface;
    each.info.Identify = uefi::Method<&DiskInfo::Identity>;
    each.info.model = model;
  }
}

// The model lies at byte 54, 40 characters padded with blanks, each pair of them swapped.
EFI_STATUS StorageController::DiskInfo::Identity(void* data, uint32_t* size) {
  constexpr uint32_t kIdentifySize = 512;
  constexpr size_t kModelOffset = 54;
  constexpr size_t kModelLength = 40;
  if (!size || *size < kIdentifySize) return EFI_BUFFER_TOO_SMALL;
  std::string field = model;
  // Longer models are cut to 40 characters, shorter ones padded.
  field.resize(kModelLength, ' ');
  // Swapping turns "ABC", padded to "ABC ", into "BA C". A reader has to swap each pair back and
  // trim the blanks.
  for (size_t at = 0; at + 1 < field.size(); at += 2) std::swap(field[at], field[at + 1]);
  // Everything but the model reads as zero, so a client finds no other identify data here.
  std::memset(data, 0, kIdentifySize);
  std::memcpy(static_cast<char*>(data) + kModelOffset, field.data(), kModelLength);
  *size = kIdentifySize;
  return EFI_SUCCESS;
}

EFI_STATUS StorageController::DiskInfo::Which(uint32_t* channel, uint32_t* device) {
  *channel = place.channel;
  *device = place.device;
  return EFI_SUCCESS;
}

}  // namespace vorn::test
