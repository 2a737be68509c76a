#include "engine/strings/hii_strings.h"

#include <optional>

#include "engine/core/shown_changes.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/protocols/board_variables.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/hii_text.h"
#include "platform/uefi/protocol.h"

namespace vorn::engine {
namespace {

constexpr size_t kMaxLanguageCodeLength = 39;
constexpr char kEnglish[] = "en-US";
constexpr char kDefaultLanguage[] = "DEFAULT_LANGUAGE_CODE";

struct State {
  uefi::PackageList own_strings;
  EFI_HII_HANDLE own_handle = nullptr;
  std::string language;
};

// RFC 4646 look-up: "fr-CA" is tried as it is and then as "fr", which also matches "fr-FR".
std::optional<std::string> BestLanguage(const std::vector<std::string>& offered,
                                        std::string_view wanted) {
  for (const std::string& code : offered) {
    if (EqualsIgnoringCase(code, wanted)) return code;
  }
  for (; !wanted.empty();
       wanted = wanted.substr(0, wanted.find('-') == wanted.npos ? 0 : wanted.rfind('-'))) {
    const std::string prefix = std::string(wanted) + '-';
    for (const std::string& code : offered) {
      if (EqualsIgnoringCase((code + '-').substr(0, prefix.size()), prefix)) return code;
    }
  }
  return std::nullopt;
}

Result<EFI_STRING_ID> StoreString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                  const std::string& language, const char16_t* text) {
  if (!text) return EFI_INVALID_PARAMETER;
  // Our own strings that a page's questions show are written while its rows are made; the others
  // (the side panel's readings, each second) change no question.
  if (handle != EngineHiiHandle()) NoteShownChange();
  if (id == 0) return uefi::NewHiiString(handle, language, text);
  TRY(uefi::SetHiiString(handle, id, language, text));
  return id;
}

}  // namespace

EFI_STATUS RegisterOwnStrings(EFI_HANDLE image) {
  const auto* list = TRY(uefi::RequireOn<EFI_HII_PACKAGE_LIST_PROTOCOL>(image));
  State& state = Global<State>();
  state.own_strings = TRY(uefi::PackageList::Register(*list));
  state.own_handle = state.own_strings.handle();
  return EFI_SUCCESS;
}

EFI_HII_HANDLE& EngineHiiHandle() { return Global<State>().own_handle; }

EFI_HII_HANDLE ResolveHiiHandle(EFI_HII_HANDLE handle) {
  return handle == OwnStrings() ? EngineHiiHandle() : handle;
}

std::string CurrentLanguageCode() {
  const std::string& cached = Global<State>().language;
  if (cached.empty()) {
    if (const auto stored = uefi::GetVariableAlloc(kPlatformLangVariable)) {
      SetCurrentLanguageCode(AsciiFromBytes(stored->data));
    }
  }
  return cached.empty() ? kEnglish : cached;
}

void SetCurrentLanguageCode(std::string_view code) {
  NoteShownChange();
  Global<State>().language = code.substr(0, kMaxLanguageCodeLength);
}

Result<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    std::string_view language) {
  handle = ResolveHiiHandle(handle);
  const std::string wanted = language.empty() ? CurrentLanguageCode() : std::string(language);
  if (auto text = uefi::ReadHiiString(handle, id, wanted)) return text;

  if (const auto nearest = BestLanguage(TRY(uefi::LanguagesOf(handle)), wanted)) {
    if (auto text = uefi::ReadHiiString(handle, id, *nearest)) return text;
  }
  if (auto text = uefi::ReadHiiString(handle, id, kDefaultLanguage)) return text;
  return uefi::ReadHiiString(handle, id, kEnglish);
}

std::u16string HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return GetHiiString(handle, id).ValueOr({});
}

Result<EFI_STRING_ID> SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                   std::string_view language, const char16_t* text) {
  handle = ResolveHiiHandle(handle);
  const auto nearest = BestLanguage(TRY(uefi::LanguagesOf(handle)), language);
  if (!nearest) return EFI_INVALID_LANGUAGE;
  return StoreString(handle, id, *nearest, text);
}

Result<EFI_STRING_ID> SetHiiStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                               const char16_t* text) {
  handle = ResolveHiiHandle(handle);
  const auto languages = TRY(uefi::LanguagesOf(handle));
  if (languages.empty()) return EFI_INVALID_LANGUAGE;
  for (const std::string& language : languages) id = TRY(StoreString(handle, id, language, text));
  return id;
}

}  // namespace vorn::engine
