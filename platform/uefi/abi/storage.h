// Block devices and file systems.
#pragma once

#include "platform/uefi/abi/types.h"

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  BOOLEAN RemovableMedia;
  BOOLEAN MediaPresent;
  BOOLEAN LogicalPartition;
  BOOLEAN ReadOnly;
  BOOLEAN WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  EFI_LBA LastBlock;
};

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964E5B21-6459-11D2-8E39-00A0C969723B"_guid;
  using Self = EFI_BLOCK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS (*Reset)(Self* This, BOOLEAN ExtendedVerification);
  EFI_STATUS (*ReadBlocks)(Self* This, uint32_t MediaId, EFI_LBA Lba, size_t BufferSize,
                           void* Buffer);
  EFI_STATUS (*WriteBlocks)(Self* This, uint32_t MediaId, EFI_LBA Lba, size_t BufferSize,
                            const void* Buffer);
  EFI_STATUS (*FlushBlocks)(Self* This);
};

struct EFI_DISK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "CE345171-BA0B-11D2-8E4F-00A0C969723B"_guid;
  using Self = EFI_DISK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS (*ReadDisk)(Self* This, uint32_t MediaId, uint64_t Offset, size_t BufferSize,
                         void* Buffer);
  EFI_STATUS (*WriteDisk)(Self* This, uint32_t MediaId, uint64_t Offset, size_t BufferSize,
                          const void* Buffer);
};

struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D432A67F-14DC-484B-B3BB-3F0291849327"_guid;
  static constexpr EFI_GUID kIdeInterface = "5E948FE3-26D3-42B5-AF17-610287188DEC"_guid;
  static constexpr EFI_GUID kAhciInterface = "9E498932-4ABC-45AF-A34D-0247787BE7C6"_guid;
  static constexpr EFI_GUID kUsbInterface = "CB871572-C11A-47B5-B492-675EAFA77727"_guid;
  using Self = EFI_DISK_INFO_PROTOCOL;

  EFI_GUID Interface;
  EFI_STATUS (*Inquiry)(Self* This, void* InquiryData, uint32_t* InquiryDataSize);
  EFI_STATUS (*Identify)(Self* This, void* IdentifyData, uint32_t* IdentifyDataSize);
  EFI_STATUS (*SenseData)(Self* This, void* SenseData, uint32_t* SenseDataSize,
                          uint8_t* SenseDataNumber);
  EFI_STATUS (*WhichIde)(Self* This, uint32_t* IdeChannel, uint32_t* IdeDevice);
};

inline constexpr uint64_t EFI_FILE_MODE_READ = 0x01;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 0x02;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = uint64_t{1} << 63;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
inline constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;

// The file's name follows.
struct EFI_FILE_INFO {
  static constexpr EFI_GUID kGuid = "09576E92-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint64_t Size;
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
};
static_assert(sizeof(EFI_FILE_INFO) == 80);

// The volume's label follows.
struct [[gnu::packed]] EFI_FILE_SYSTEM_INFO {
  static constexpr EFI_GUID kGuid = "09576E93-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint64_t Size;
  BOOLEAN ReadOnly;
  uint8_t Padding[7];
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
};
static_assert(sizeof(EFI_FILE_SYSTEM_INFO) == 36);

struct EFI_FILE_PROTOCOL {
  using Self = EFI_FILE_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS (*Open)(Self* This, Self** NewHandle, const char16_t* FileName, uint64_t OpenMode,
                     uint64_t Attributes);
  EFI_STATUS (*Close)(Self* This);
  EFI_STATUS (*Delete)(Self* This);
  EFI_STATUS (*Read)(Self* This, size_t* BufferSize, void* Buffer);
  EFI_STATUS (*Write)(Self* This, size_t* BufferSize, const void* Buffer);
  EFI_STATUS (*GetPosition)(Self* This, uint64_t* Position);
  EFI_STATUS (*SetPosition)(Self* This, uint64_t Position);
  EFI_STATUS (*GetInfo)(Self* This, const EFI_GUID* InformationType, size_t* BufferSize,
                        void* Buffer);
  EFI_STATUS (*SetInfo)(Self* This, const EFI_GUID* InformationType, size_t BufferSize,
                        const void* Buffer);
  EFI_STATUS (*Flush)(Self* This);
};

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964E5B22-6459-11D2-8E39-00A0C969723B"_guid;
  using Self = EFI_SIMPLE_FILE_SYSTEM_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS (*OpenVolume)(Self* This, EFI_FILE_PROTOCOL** Root);
};
