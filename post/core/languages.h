// The languages that the platform offers.
#pragma once

#include <string>
#include <vector>

#include "platform/protocols/post_flow.h"

namespace vorn::post {

struct LanguageInfo {
  std::string code;
  std::u16string wide_code;
  std::u16string name;        // In the language itself.
  EFI_STRING_ID name_id = 0;  // A string of ours that holds the name in every language.
};

struct LanguageList {
  std::vector<LanguageInfo> languages;

  // The same as the override module reads it.
  std::vector<PostUiLanguage> lent;
  const PostUiLanguage* lent_data = nullptr;
  uint64_t lent_count = 0;
};

LanguageList& TheLanguageList();
inline std::vector<LanguageInfo>& Languages() { return TheLanguageList().languages; }

// From PlatformLangCodes, or else PlatformLang, or else English alone.
void BuildLanguageList();

}  // namespace vorn::post
