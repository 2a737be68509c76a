// A disk controller as the storage drivers leave it: its PCI function with an identity, a
// whole-disk handle per drive with the disk information, a partition on each, and a driver that
// names the controller and made the drives its children. It must be gone by the next PowerCycle.
#pragma once

#include <list>
#include <string>

#include "platform/uefi/abi/image.h"
#include "platform/uefi/abi/pci.h"
#include "platform/uefi/abi/storage.h"
#include "tests/firmware/file_system.h"

namespace vorn::test {

class StorageController : Pinned {
 public:
  struct Identity {
    uint16_t vendor;
    uint16_t device;
  };
  // What the disk information answers to WhichIde.
  struct Place {
    uint32_t channel;
    uint32_t device;
  };
  struct Drive {
    EFI_HANDLE disk;
    uefi::DevicePath path;
    // The hard-drive node of its partition, as a boot option holds it.
    uefi::DevicePath short_form;
    MemoryVolume* volume = nullptr;  // The partition's, if it has one.
  };

  StorageController(PciNodeData slot, Identity identity, std::u16string name);
  // Its handles and its drives' volumes go with it.
  ~StorageController();

  const uefi::DevicePath& path() const { return path_; }
  EFI_HANDLE controller() const { return names_.controller; }
  // The driver that manages the controller and made its drives.
  EFI_HANDLE driver() const { return driver_; }

  // A drive behind the node of that kind. Its partition has a volume unless `file_system` is false.
  Drive AddDrive(DevicePathKind bus, ByteSpan node, Place place, bool file_system = true);
  Drive AddSataDrive(uint16_t port, bool file_system = true);
  // What the drive's identify data gives as its model, from now on; an AHCI drive's.
  void SetModel(EFI_HANDLE disk, std::string_view model);

 private:
  struct PciFunction : EFI_PCI_IO_PROTOCOL {
    EFI_STATUS Read(EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset, size_t count, void* buffer);
    std::array<uint8_t, 256> config{};
  };
  struct Names : EFI_COMPONENT_NAME2_PROTOCOL {
    EFI_STATUS ControllerName(EFI_HANDLE controller, EFI_HANDLE child, const char* language,
                              const char16_t** name);
    EFI_HANDLE controller = nullptr;
    std::u16string name;
  };
  struct DiskInfo : EFI_DISK_INFO_PROTOCOL {
    EFI_STATUS Which(uint32_t* channel, uint32_t* device);
    EFI_STATUS Identity(void* data, uint32_t* size);
    Place place;
    std::string model;
  };
  struct Disk {
    DiskInfo info;
    EFI_BLOCK_IO_MEDIA media;
    EFI_BLOCK_IO_PROTOCOL block_io;
    EFI_BLOCK_IO_MEDIA partition_media;
    EFI_BLOCK_IO_PROTOCOL partition_block_io;
    EFI_HANDLE handle = nullptr;
    EFI_HANDLE partition = nullptr;
    MemoryVolume* volume = nullptr;
  };

  uefi::DevicePath path_;
  PciFunction pci_;
  Names names_;
  EFI_HANDLE driver_ = nullptr;
  std::list<Disk> disks_;
};

}  // namespace vorn::test
