// What the board's own drivers share.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/abi/types.h"

namespace vorn::board {

// The vendor of the variables that only the board uses.
inline constexpr EFI_GUID kBoardGuid = "C4E1B7A0-6D35-4F92-8B1C-93A5F07E2D68"_guid;

inline constexpr EFI_GUID kSetupDriverFile = "7A93E5C1-2B6D-4F08-9C47-5C3D7E91A264"_guid;

// The board's firmware volume, as built.
ByteSpan Volume();

// Takes the machine over once every driver has started.
struct BootManagerProtocol {
  static constexpr EFI_GUID kGuid = "2F8D6C13-A4E7-4B50-B9D2-61C08E5A73F4"_guid;

  EFI_STATUS (*Run)();
};

}  // namespace vorn::board
