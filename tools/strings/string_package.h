// Writes HII string packages.
#pragma once

#include <map>
#include <string>

#include "platform/base/bytes.h"
#include "platform/uefi/abi/types.h"

namespace vorn::tools {

// By the standard's convention, string 1 of every package names its language.
inline constexpr EFI_STRING_ID kLanguageNameId = 1;

using StringTable = std::map<EFI_STRING_ID, std::u16string>;

// The package accounts for every id up to `last_id` even if its own strings end earlier: the
// firmware numbers new strings after the last one, and the languages of a list must agree.
Bytes MakeStringPackage(std::string_view language, const StringTable& strings,
                        EFI_STRING_ID last_id = 0);

}  // namespace vorn::tools
