// Writing the strings of a package list, and measuring the firmware's font.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/hii.h"

namespace vorn::uefi {

// Adds `text` to the list's strings in that language and gives its new id.
Result<EFI_STRING_ID> NewHiiString(EFI_HII_HANDLE handle, const std::string& language,
                                   const char16_t* text);
EFI_STATUS SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::string& language,
                        const char16_t* text);

// The width in pixels of the system font's glyph for `character`; 0 when the font has no image.
Result<uint16_t> GlyphWidth(char16_t character);

}  // namespace vorn::uefi
