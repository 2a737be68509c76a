// The platform SATA driver's list of the drives on one controller.
#pragma once

#include "platform/uefi/abi/types.h"

struct [[gnu::packed]] AtaCommand {
  uint8_t reserved_buffer[12];
  uint8_t features;
  uint8_t features_high;
  uint16_t sector_count;
  uint8_t address[6];
  uint8_t device;
  uint8_t command;
  uint8_t reserved[25];
};
static_assert(sizeof(AtaCommand) == 49);

struct SataDevice {
  SataDevice* next;
  uint16_t identify[256];  // The answer to IDENTIFY DEVICE.
};

struct SataDeviceListProtocol {
  static constexpr EFI_GUID kGuid = "B2FA4764-3B6E-43D3-91DF-87D15A3E5668"_guid;

  SataDevice* first_device;
  EFI_STATUS (*ExecuteNonDataCommand)(SataDevice* device, const AtaCommand* command);
};
