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
};
