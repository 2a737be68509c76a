// The firmware image that the early firmware kept in memory across the reset that delivered it,
// for the flash utility's automatic update.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/variable.h"

namespace vorn::post {

// Names the wrapper that a board's capsule tool may put around the image.
inline constexpr uefi::VariableKey kCapsuleWrapperVariable{
    u"FwUpdCapGuid", "8E99C26B-2C18-44CE-9F89-1D934857CEA2"_guid};
inline constexpr EFI_GUID kDefaultCapsuleWrapperGuid = "849F44F3-9F30-573F-854E-800F96A9E69B"_guid;

// The first kept capsule that is a firmware image, unwrapped, running to the end of its block;
// EFI_NOT_FOUND when there is none.
Result<ByteSpan> FindUpdateCapsuleHob();

}  // namespace vorn::post
