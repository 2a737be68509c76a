// The texts of forms. They are written in English where they are used, and translated by a table.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tools/strings/string_package.h"

namespace vorn::tools::forms {

// Equal texts share a string, unless they are pinned to an id: {"Core Voltage", 1880}. Pin those
// that code names or rewrites.
struct Text {
  static constexpr EFI_STRING_ID kFirstUnpinnedId = 5000;

  Text() = default;  // No string at all.
  Text(const char* utf8, EFI_STRING_ID pinned_id = 0) : english(utf8), id(pinned_id) {}
  Text(std::string utf8, EFI_STRING_ID pinned_id = 0) : english(std::move(utf8)), id(pinned_id) {}

  std::optional<std::string> english;
  EFI_STRING_ID id = 0;
};

// One file for each language, named <code>.txt, with the escapes of the driver's own texts:
//
//   # A comment.
//   "English" = "Deutsch"
//   "Boot Option #%d" = "Startoption %d"
//
// Every file translates every text that has a word in small letters, and nothing that the forms
// lack; figures, units and upper-case names such as "1.200V" or "DDR5-4800" may stand as they are.
// An option's colour or status tag stays in front of its translation, its length recounted.
class Translations {
 public:
  static Translations Load(const std::filesystem::path& folder);
  void AddFile(const std::string& language, std::string_view contents);

  // Fails with each language's missing and unknown texts.
  void CheckComplete(const StringTable& english) const;

  // One string package for each language, English first.
  Bytes Packages(const StringTable& english) const;

  // A file that translates every text into itself, to start a language from.
  static std::string Template(const StringTable& english);

 private:
  // English to translation, for each language.
  std::map<std::string, std::map<std::u16string, std::u16string, std::less<>>> languages_;
};

}  // namespace vorn::tools::forms
