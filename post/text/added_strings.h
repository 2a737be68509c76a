// Texts made at run time, for callers that can only be handed a string id.
#pragma once

#include <string>

#include "platform/uefi/abi/types.h"

namespace vorn::post {

// A new string that reads the same in each of the platform's languages, or engine::kNoString.
EFI_STRING_ID AddStringToAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text);

}  // namespace vorn::post
