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

// Each new string costs a write in every language, so a boot that shows no list makes none.
void AddNameStrings(LanguageList& list) {
  for (LanguageInfo& language : list.languages) {
    if (language.name_id != 0) continue;
    language.name_id =
        engine::SetHiiStringAllLanguages(engine::OwnStrings(), 0, language.name.c_str()).ValueOr(0);
  }
}

void UpdateLentList(LanguageList& list) {
  list.lent.clear();
  for (const LanguageInfo& language : list.languages) {
    list.lent.push_back({language.code.c_str(), language.wide_code.c_str(), language.name.c_str(),
                         language.name_id});
  }
  list.lent_data = list.lent.data();
  list.lent_count = list.lent.size();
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
    // The list is built more than once in a POST; a name keeps the string it was given.
    for (const LanguageInfo& known : earlier) {
      if (known.name == language.name) language.name_id = known.name_id;
    }
    list.languages.push_back(std::move(language));
  }
  if (list.lent_out) AddNameStrings(list);
  UpdateLentList(list);
}

LanguageList& LendLanguageList() {
  LanguageList& list = TheLanguageList();
  list.lent_out = true;
  AddNameStrings(list);
  UpdateLentList(list);
  return list;
}

}  // namespace vorn::post
