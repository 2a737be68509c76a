#include "post/text/added_strings.h"

#include <span>

#include "engine/strings/hii_strings.h"
#include "post/core/languages.h"

namespace vorn::post {

EFI_STRING_ID AddStringToAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text) {
  constexpr EFI_STRING_ID kNewString = 0;
  const auto set = [&](EFI_STRING_ID id, const LanguageInfo& language) {
    return engine::SetHiiString(handle, id, language.code, text.c_str());
  };

  const std::vector<LanguageInfo>& languages = Languages();
  if (languages.empty()) return engine::kNoString;
  const auto id = set(kNewString, languages.front());
  if (!id) return engine::kNoString;

  for (const LanguageInfo& language : std::span(languages).subspan(1)) {
    if (set(*id, language)) continue;
    // This language cannot take the id, so it chooses one for all.
    const auto other_id = set(kNewString, language);
    if (!other_id) break;
    for (const LanguageInfo& other : languages) {
      // A language without the text shows the first language's, as for any missing string.
      if (&other != &language) IgnoreError(set(*other_id, other));
    }
    return *other_id;
  }
  return *id;
}

}  // namespace vorn::post
