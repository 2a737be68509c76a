// The flash driver that every firmware image carries, and the record of the image it describes.
#pragma once

#include "platform/uefi/abi/types.h"

// A firmware image is a capsule of the board's firmware volumes; one of their files, perhaps in a
// nested volume and packed, is the flash driver that writes it.
inline constexpr EFI_GUID kFirmwareCapsuleGuid = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"_guid;
inline constexpr EFI_GUID kFlashDriverFileGuid = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"_guid;

// The capsule header of a firmware image, and what it says of the image.
struct [[gnu::packed]] FirmwareCapsuleHeader {
  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;  // The whole file.
  uint16_t ImageOffset;       // Where the volumes begin.
  uint16_t Reserved;
  uint32_t ImageCrc32;  // Of everything from ImageOffset on.
  char Model[32];       // Each text is zero-terminated.
  char VersionMajor[8];
  char VersionMinor[8];
  char Date[16];
};
static_assert(offsetof(FirmwareCapsuleHeader, CapsuleImageSize) == 24);
static_assert(offsetof(FirmwareCapsuleHeader, ImageOffset) == 28);
static_assert(sizeof(FirmwareCapsuleHeader) == 100);

// The texts that describe an image, as the driver keeps them. Only the named fields are ours.
struct [[gnu::packed]] FlashInfoRecord {
  uint8_t driver_private[25];
  const char* version_major;
  const char* version_minor;
  uint8_t reserved1[8];
  const char* date;
  uint8_t reserved2[4];
  uint32_t* control;    // Set before each call.
  uint32_t* remaining;  // The work still to do; it falls while an image is written.
  const char* model;
  const char* error;  // Why the last write failed.
};
static_assert(offsetof(FlashInfoRecord, version_major) == 25);
static_assert(offsetof(FlashInfoRecord, date) == 49);
static_assert(offsetof(FlashInfoRecord, control) == 61);
static_assert(offsetof(FlashInfoRecord, error) == 85);
static_assert(sizeof(FlashInfoRecord) == 93);

struct FlashProtocol {
  static constexpr EFI_GUID kGuid = "87D4C966-0B3D-486B-8D53-E5D1C9D82E40"_guid;
  // What callers store into the control word, and pass as the last argument.
  static constexpr uint32_t kControl = 0x40101;
  static constexpr uint32_t kMode = 16;

  using Callback = void (*)();
  // The image is the whole buffer as it was read, capsule header and all; 0 means success.
  using Operation = int32_t (*)(const void* image, Callback callback, uint32_t mode);

  void* reserved;
  FlashInfoRecord* info;
  Operation Flash;
  Operation Check;
};
static_assert(sizeof(FlashProtocol) == 32);
