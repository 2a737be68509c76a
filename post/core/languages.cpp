#include "post/core/languages.h"

#include "engine/strings/hii_strings.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/protocols/board_variables.h"
#include "resources/strings/common.h"

namespace vorn::post {
namespace {

std::vector<std::string> PlatformLanguageCodes() {
  for (const uefi::VariableKey& key : {kPlatformLangCodesVariable, kPlatformLangVariable}) {
    const auto variable = uefi::GetVariableAlloc(key);
    if (!variable) continue;
    auto codes = Split(AsciiFromBytes(variable->data), ';');
    if (!codes.empty()) return codes;
  }
  return {"en-US"};
}

}  // namespace

LanguageList& TheLanguageList() { return Global<LanguageList>(); }

void BuildLanguageList() {
  LanguageList& list = TheLanguageList();
  const std::vector<LanguageInfo> earlier = std::exchange(list.languages, {});
  for (const std::string& code : PlatformLanguageCodes()) {
    LanguageInfo language{.code = code, .wide_code = Widen(code)};
    language.name = engine::GetHiiString(engine::OwnStrings(), strings::kLanguageName, code)
                        .ValueOr(language.wide_code);
    // The list is built more than once in a POST; each new string costs time in every language.
    for (const LanguageInfo& known : earlier) {
      if (known.name == language.name) language.name_id = known.name_id;
    }
    if (language.name_id == 0) {
      language.name_id =
          engine::SetHiiStringAllLanguages(engine::OwnStrings(), 0, language.name.c_str())
              .ValueOr(0);
    }
    list.languages.push_back(std::move(language));
  }

  list.lent.clear();
  for (const LanguageInfo& language : list.languages) {
    list.lent.push_back({language.code.c_str(), language.wide_code.c_str(), language.name.c_str(),
                         language.name_id});
  }
  list.lent_data = list.lent.data();
  list.lent_count = list.lent.size();
}

}  // namespace vorn::post
