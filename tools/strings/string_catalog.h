// A driver's texts, read from one folder per language and one file per topic:
//
//   # A comment.
//   Title 3 = "Vorn Setup"          the text strings::kTitle, pinned to id 3
//   @next 1200                      the ids of the following unpinned texts start here
//   Saved = "Saved %d files.\n"     escapes: \n \r \t \e \" \\ \uXXXX
//
// Ids are given in en-US only. The other languages repeat the names, in files of any name, and
// each of them translates every text.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tools/strings/string_package.h"

namespace vorn::tools {

// A text as it stands between the quotes, with its escapes resolved.
std::u16string Unescape(std::u16string_view text);

// The conversions of a print format, without their widths: "%02d of %s" gives "ds".
std::u16string ConversionsOf(std::u16string_view format);

class StringCatalog {
 public:
  static constexpr std::string_view kBaseLanguage = "en-US";

  static StringCatalog Load(const std::filesystem::path& folder);

  // The base language's files must come first.
  void AddFile(const std::string& language, const std::string& topic, std::string_view contents);

  // Fails with the names of the texts that each language lacks.
  void CheckComplete() const;

  // One string package per language, the base language first.
  Bytes Packages() const;

  // The C++ header of each topic, by topic.
  std::map<std::string, std::string> Headers(std::string_view name_space) const;

 private:
  struct Definition {
    EFI_STRING_ID id;
    std::string topic;
  };
  struct Line;

  void Define(const Line& line, const std::string& topic, uint32_t& next_id);
  void Translate(const Line& line, const std::string& language);

  std::map<std::string, Definition> definitions_;
  StringTable base_;
  std::map<std::string, StringTable> translations_;
};

}  // namespace vorn::tools
