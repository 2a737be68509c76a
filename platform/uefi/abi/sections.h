// The firmware's services that unpack sections of a firmware file.
#pragma once

#include "platform/uefi/abi/types.h"

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D8117CFE-94A6-11D4-9A3A-0090273FC14D"_guid;
  using Self = EFI_DECOMPRESS_PROTOCOL;

  EFI_STATUS (*GetInfo)(Self* This, const void* Source, uint32_t SourceSize,
                        uint32_t* DestinationSize, uint32_t* ScratchSize);
  EFI_STATUS (*Decompress)(Self* This, const void* Source, uint32_t SourceSize, void* Destination,
                           uint32_t DestinationSize, void* Scratch, uint32_t ScratchSize);
};

// Installed under the GUID of the sections that it unpacks. The output is the caller's to free.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  using Self = EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL;

  EFI_STATUS (*ExtractSection)(Self* This, const void* InputSection, void** OutputBuffer,
                               size_t* OutputSize, uint32_t* AuthenticationStatus);
  void* GetInfo;
};
