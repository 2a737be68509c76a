#include "engine/variables/temporary_string.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "platform/base/global.h"

namespace vorn::engine {
namespace {

// No real string is this, so it also shows that the id has not been given a use since.
constexpr char16_t kReleased[] = u"\uFFFF";

struct ReleasedString {
  EFI_HII_HANDLE handle;
  EFI_STRING_ID id;
};

struct ReleasedStrings {
  std::vector<ReleasedString> list;
};

// Id 0 asks for a new string.
EFI_STRING_ID TakeReleasedId(EFI_HII_HANDLE handle) {
  auto& list = Global<ReleasedStrings>().list;
  const auto found = std::ranges::find(list, handle, &ReleasedString::handle);
  if (found == list.end()) return 0;
  const EFI_STRING_ID id = found->id;
  list.erase(found);
  return HiiText(handle, id) == kReleased ? id : 0;
}

}  // namespace

TemporaryString::TemporaryString(EFI_HII_HANDLE handle, const SecretText& text)
    : handle_(handle),
      id_(SetHiiStringAllLanguages(handle, TakeReleasedId(handle), text.c_str())
              .ValueOr(kNoString)) {}

TemporaryString::~TemporaryString() {
  if (id_ != kNoString && SetHiiStringAllLanguages(handle_, id_, kReleased)) {
    Global<ReleasedStrings>().list.push_back({handle_, id_});
  }
}

SecretText ReadSecretString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  auto text = GetHiiString(handle, id);
  if (!text) return {};
  const ScopeExit wipe([&] { Wipe(AsWritableBytes(*text)); });
  return SecretText(*text);
}

}  // namespace vorn::engine
