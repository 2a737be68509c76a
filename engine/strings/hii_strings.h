// Reading and changing HII strings in the user's language.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"

namespace vorn::engine {

inline constexpr EFI_STRING_ID kNoString = 0xFFFF;

// Stands for the driver's own package list wherever a string's handle is asked for.
inline EFI_HII_HANDLE OwnStrings() { return reinterpret_cast<EFI_HII_HANDLE>(UINTPTR_MAX); }

// Registers the string packages that the image carries.
EFI_STATUS RegisterOwnStrings(EFI_HANDLE image);

// Null until they are registered. Its address is lent to the POST override module.
EFI_HII_HANDLE& EngineHiiHandle();

// Turns OwnStrings() into the real handle and leaves any other as it is.
EFI_HII_HANDLE ResolveHiiHandle(EFI_HII_HANDLE handle);

// PlatformLang as first read, or as set here since.
std::string CurrentLanguageCode();
// An empty code has PlatformLang read again.
void SetCurrentLanguageCode(std::string_view code);

// The string in the given language (by default the user's), or else in the nearest one that has
// it, en-US last.
Result<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    std::string_view language = {});

// The same for showing: a string that does not exist is empty.
std::u16string HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id);
inline std::u16string OwnText(EFI_STRING_ID id) { return HiiText(OwnStrings(), id); }

// Replaces a string in the list's language that best matches `language`. Id 0 adds a string.
// Gives the string's id. `text` is terminated; it is not copied, so it may be a secret.
Result<EFI_STRING_ID> SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                   std::string_view language, const char16_t* text);

// The same in every language of the list.
Result<EFI_STRING_ID> SetHiiStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                               const char16_t* text);

}  // namespace vorn::engine
