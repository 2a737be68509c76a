#include "post/screen/version_strings.h"

#include "engine/strings/hii_strings.h"
#include "platform/base/build_settings.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/protocols/board_post.h"
#include "platform/uefi/protocol.h"
#include "post/core/languages.h"
#include "resources/strings/common.h"
#include "resources/strings/post.h"

namespace vorn::post {
namespace {

// All are printed in hexadecimal.
constexpr uint32_t kMajorVersion = 2;
constexpr uint32_t kMinorVersion = 0x17;
constexpr uint32_t kBuildNumber = 0x1246;

struct DigitRun {
  size_t in_line;
  size_t in_record;
  size_t length;
};
constexpr DigitRun kVersionDigits[] = {{8, 0, 1}, {10, 2, 2}, {13, 5, 4}, {33, 10, 4}};
constexpr size_t kShortestLine = 37;
constexpr size_t kRecordLength = 14;

uint32_t BuildYearAsBcd() {
  const std::u16string_view date = Settings().build_date;
  uint32_t year = 0;
  for (const char16_t digit : date.substr(date.rfind(u'/') + 1)) year = year << 4 | (digit - u'0');
  return year;
}

// Fails when the language lacks the string.
template <typename Change>
EFI_STATUS Rewrite(EFI_STRING_ID id, const LanguageInfo& language, Change change) {
  const std::u16string text = TRY(engine::GetHiiString(engine::OwnStrings(), id, language.code));
  const std::u16string changed = change(text);
  if (changed != text) {
    // The string keeps the text it was built with.
    IgnoreError(engine::SetHiiString(engine::OwnStrings(), id, language.code, changed.c_str()));
  }
  return EFI_SUCCESS;
}

std::u16string ReadVersionRecord() {
  const auto* records = uefi::Locate<VersionRecordProtocol>();
  const char* record = nullptr;
  uint8_t size = 0;
  if (!records ||
      IsError(records->GetRecord(VersionRecordProtocol::kSetupVersion, &record, &size)) ||
      !record) {
    return {};
  }
  std::u16string text;
  while (text.size() < kRecordLength && record[text.size()] != 0) text += record[text.size()];
  return text;
}

}  // namespace

void FormatVersionStrings() {
  const uint32_t year = BuildYearAsBcd();
  const auto version_line = [year](const std::u16string& format) {
    return WideSPrint(format, kMajorVersion, kMinorVersion, kBuildNumber, year);
  };
  const auto title = [year](const std::u16string& format) { return WideSPrint(format, year); };
  for (const LanguageInfo& language : Languages()) {
    if (IsError(Rewrite(strings::kVersionLine, language, version_line))) return;
    if (IsError(Rewrite(strings::kSetupTitle, language, title))) return;
  }
}

void PatchVersionString() {
  const std::u16string record = ReadVersionRecord();
  if (record.size() < kRecordLength) return;
  const auto patch = [&record](std::u16string line) {
    if (line.size() < kShortestLine) return line;
    for (const auto& [in_line, in_record, length] : kVersionDigits) {
      line.replace(in_line, length, record, in_record, length);
    }
    return line;
  };
  for (const LanguageInfo& language : Languages()) {
    if (IsError(Rewrite(strings::kVersionLine, language, patch))) return;
  }
}

}  // namespace vorn::post
