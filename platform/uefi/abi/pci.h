// A PCI function, as far as its configuration space goes.
#pragma once

#include "platform/uefi/abi/types.h"

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t {
  EfiPciIoWidthUint8,
  EfiPciIoWidthUint16,
  EfiPciIoWidthUint32,
};

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"_guid;
  using ConfigAccess = EFI_STATUS (*)(EFI_PCI_IO_PROTOCOL* This, EFI_PCI_IO_PROTOCOL_WIDTH Width,
                                      uint32_t Offset, size_t Count, void* Buffer);

  void* PollMem;
  void* PollIo;
  void* Mem[2];
  void* Io[2];
  struct {
    ConfigAccess Read;
    ConfigAccess Write;
  } Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS (*GetLocation)(EFI_PCI_IO_PROTOCOL* This, size_t* Segment, size_t* Bus, size_t* Device,
                            size_t* Function);
};

// The configuration space of every function below one host bridge.
struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2F707EBB-4A1A-11D4-9A38-0090273FC14D"_guid;
  using ConfigAccess = EFI_STATUS (*)(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* This,
                                      EFI_PCI_IO_PROTOCOL_WIDTH Width, uint64_t Address,
                                      size_t Count, void* Buffer);

  // Bus, device, function and register as the Pci functions take them.
  static constexpr uint64_t Address(uint8_t bus, uint8_t device, uint8_t function, uint8_t offset) {
    return uint64_t{bus} << 24 | uint64_t{device} << 16 | uint64_t{function} << 8 | offset;
  }

  EFI_HANDLE ParentHandle;
  void* PollMem;
  void* PollIo;
  void* Mem[2];
  void* Io[2];
  struct {
    ConfigAccess Read;
    ConfigAccess Write;
  } Pci;
};
