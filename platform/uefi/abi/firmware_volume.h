// Firmware volumes: their format, and the protocol that reads their files.
#pragma once

#include "platform/uefi/abi/types.h"

// A size in three little-endian bytes.
struct [[gnu::packed]] Size24 {
  static constexpr uint32_t kMax = 0xFFFFFF;

  // Keeps the low 24 bits, so a size over kMax does not survive. 0x012345 is stored as low 0x2345
  // and high 0x01.
  static constexpr Size24 Of(size_t size) {
    return {static_cast<uint16_t>(size), static_cast<uint8_t>(size >> 16)};
  }
  constexpr uint32_t value() const { return low | uint32_t{high} << 16; }

  uint16_t low;
  uint8_t high;
};

inline constexpr EFI_GUID EFI_FIRMWARE_FILE_SYSTEM2_GUID =
    "8C8CE578-8A3D-4F1C-9935-896185C32DD3"_guid;

// The block map follows, ended by an entry of zeros.
struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_HEADER {
  // Little-endian, so the underscore, 0x5F, is the first byte in memory.
  static constexpr uint32_t kSignature = 0x4856465F;  // "_FVH"
  static constexpr uint8_t kRevision = 2;

  uint8_t ZeroVector[16];
  EFI_GUID FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  uint32_t Attributes;
  // Counts the block map too: with one entry and the closing zeros it is 56 + 8 + 8 = 72.
  uint16_t HeaderLength;
  // Chosen so that the 16-bit words of the whole header, block map included, add up to 0; any
  // change to the header means computing it again.
  uint16_t Checksum;
  uint16_t ExtHeaderOffset;
  uint8_t Reserved;
  uint8_t Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct [[gnu::packed]] EFI_FV_BLOCK_MAP_ENTRY {
  uint32_t NumBlocks;
  uint32_t Length;
};

enum EFI_FV_FILETYPE : uint8_t {
  EFI_FV_FILETYPE_ALL = 0x00,
  EFI_FV_FILETYPE_RAW = 0x01,
  EFI_FV_FILETYPE_FREEFORM = 0x02,
  EFI_FV_FILETYPE_DRIVER = 0x07,
  EFI_FV_FILETYPE_APPLICATION = 0x09,
  EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B,
  EFI_FV_FILETYPE_FFS_PAD = 0xF0,
};

struct [[gnu::packed]] EFI_FFS_FILE_HEADER {
  // Counted from the start of the volume: after a file that ends at 0x2D, the next begins at 0x30.
  static constexpr size_t kAlignment = 8;
  static constexpr uint8_t kLargeFile = 0x01;  // In Attributes: a 64-bit size follows.

  EFI_GUID Name;
  uint8_t HeaderChecksum;
  uint8_t FileChecksum;
  EFI_FV_FILETYPE Type;
  uint8_t Attributes;
  // Includes the header, but not the padding before the next file.
  Size24 Size;
  uint8_t State;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

enum EFI_SECTION_TYPE : uint8_t {
  EFI_SECTION_COMPRESSION = 0x01,
  EFI_SECTION_GUID_DEFINED = 0x02,
  EFI_SECTION_PE32 = 0x10,
  EFI_SECTION_DXE_DEPEX = 0x13,
  EFI_SECTION_USER_INTERFACE = 0x15,
  EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17,
  EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18,
  EFI_SECTION_RAW = 0x19,
};

// With a size of Size24::kMax, the real size follows in 32 bits.
struct [[gnu::packed]] EFI_COMMON_SECTION_HEADER {
  // Counted from the start of the file's contents; a section's Size leaves out the padding after
  // it.
  static constexpr size_t kAlignment = 4;

  Size24 Size;
  EFI_SECTION_TYPE Type;
};
static_assert(sizeof(EFI_COMMON_SECTION_HEADER) == 4);

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "220E73B6-6BDB-4413-8405-B974B108619A"_guid;
  using Self = EFI_FIRMWARE_VOLUME2_PROTOCOL;

  // The untyped members here keep the places of functions that are not called through this struct;
  // without them ReadFile would be at the wrong offset.
  void* GetVolumeAttributes;
  void* SetVolumeAttributes;
  EFI_STATUS (*ReadFile)(Self* This, const EFI_GUID* NameGuid, void** Buffer, size_t* BufferSize,
                         EFI_FV_FILETYPE* FoundType, uint32_t* FileAttributes,
                         uint32_t* AuthenticationStatus);
  // SectionInstance counts from 0 among sections of that type. If *Buffer is null the firmware
  // allocates it and the caller frees it; otherwise *BufferSize must hold the room available.
  EFI_STATUS (*ReadSection)(Self* This, const EFI_GUID* NameGuid, EFI_SECTION_TYPE SectionType,
                            size_t SectionInstance, void** Buffer, size_t* BufferSize,
                            uint32_t* AuthenticationStatus);
  void* WriteFile;
  // Key points to KeySize bytes of the caller's, zeroed before the first call and then left alone,
  // as they hold the position. FileType is the filter going in and the type found coming out, so
  // it is set again before each call.
  EFI_STATUS (*GetNextFile)(Self* This, void* Key, EFI_FV_FILETYPE* FileType, EFI_GUID* NameGuid,
                            uint32_t* Attributes, size_t* Size);
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
  void* GetInfo;
  void* SetInfo;
};

struct EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8F644FA9-E850-4DB1-9CE2-0B44698E8DA4"_guid;
  using Self = EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL;

  void* GetAttributes;
  void* SetAttributes;
  EFI_STATUS (*GetPhysicalAddress)(Self* This, uint64_t* Address);
  EFI_STATUS (*GetBlockSize)(Self* This, EFI_LBA Lba, size_t* BlockSize, size_t* NumberOfBlocks);
  void* Read;
  void* Write;
  void* EraseBlocks;
  EFI_HANDLE ParentHandle;
};

// The part of the driver phase's own service table that dispatches a further volume.
struct EFI_DXE_SERVICES {
  static constexpr EFI_GUID kGuid = "05AD34BA-6F02-4214-952E-4DA0398E2BB9"_guid;

  uint8_t Hdr[24];
  // Together with Hdr these put Dispatch at offset 24 + 13 * 8 = 128.
  void* MemoryAndIoSpaceServices[13];
  EFI_STATUS (*Dispatch)();
  void* Schedule;
  void* Trust;
  // Makes a volume in memory known to the firmware; its drivers start only with a later Dispatch.
  EFI_STATUS (*ProcessFirmwareVolume)(const void* FirmwareVolumeHeader, size_t Size,
                                      EFI_HANDLE* FirmwareVolumeHandle);
};
