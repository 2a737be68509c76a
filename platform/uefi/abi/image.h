// Loaded images, and what drivers tell about themselves and about text.
#pragma once

#include "platform/uefi/abi/tables.h"

struct EFI_LOADED_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5B1B31A1-9562-11D2-8E3F-00A0C969723B"_guid;

  uint32_t Revision;
  EFI_HANDLE ParentHandle;
  EFI_SYSTEM_TABLE* SystemTable;
  EFI_HANDLE DeviceHandle;
  const EFI_DEVICE_PATH_PROTOCOL* FilePath;
  void* Reserved;
  uint32_t LoadOptionsSize;
  const void* LoadOptions;
  void* ImageBase;
  uint64_t ImageSize;
  EFI_MEMORY_TYPE ImageCodeType;
  EFI_MEMORY_TYPE ImageDataType;
  EFI_STATUS (*Unload)(EFI_HANDLE ImageHandle);
};
static_assert(sizeof(EFI_LOADED_IMAGE_PROTOCOL) == 96);

struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "56EC3091-954C-11D2-8E3F-00A0C969723B"_guid;
  using Self = EFI_LOAD_FILE_PROTOCOL;

  EFI_STATUS (*LoadFile)(Self* This, const EFI_DEVICE_PATH_PROTOCOL* FilePath, BOOLEAN BootPolicy,
                         size_t* BufferSize, void* Buffer);
};

struct EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14"_guid;
  // The same layout, with three-letter language codes.
  static constexpr EFI_GUID kFirstVersionGuid = "107A772C-D5E1-11D4-9A46-0090273FC14D"_guid;
  using Self = EFI_COMPONENT_NAME2_PROTOCOL;

  EFI_STATUS (*GetDriverName)(Self* This, const char* Language, const char16_t** DriverName);
  EFI_STATUS (*GetControllerName)(Self* This, EFI_HANDLE ControllerHandle, EFI_HANDLE ChildHandle,
                                  const char* Language, const char16_t** ControllerName);
  const char* SupportedLanguages;
};

// Both versions of the protocol have this layout.
struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A4C751FC-23AE-4C3E-92E9-4964CF63F349"_guid;
  static constexpr EFI_GUID kFirstVersionGuid = "1D85CD7F-F43D-11D2-9A0C-0090273FC14D"_guid;
  using Self = EFI_UNICODE_COLLATION_PROTOCOL;

  ptrdiff_t (*StriColl)(Self* This, const char16_t* s1, const char16_t* s2);
  BOOLEAN (*MetaiMatch)(Self* This, const char16_t* String, const char16_t* Pattern);
  void (*StrLwr)(Self* This, char16_t* String);
  void (*StrUpr)(Self* This, char16_t* String);
  void* FatToStr;
  void* StrToFat;
  const char* SupportedLanguages;
};
