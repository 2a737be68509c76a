// For drivers that draw over the boot logo: tells the operating system that it is no longer shown.
#pragma once

#include "platform/uefi/abi/types.h"

struct BgrtInvalidateProtocol {
  static constexpr EFI_GUID kGuid = "73905351-EB4D-4637-A83B-D1BF6C1C48EB"_guid;

  void (*ClearBgrtDisplayedStatus)();
};
