#include "tools/forms/text.h"

#include <set>
#include <sstream>

#include "platform/base/byte_writer.h"
#include "tools/common/tool.h"
#include "tools/strings/string_catalog.h"

namespace vorn::tools::forms {
namespace {

constexpr std::string_view kSeparator = "\" = \"";

std::pair<std::u16string, std::u16string> ParseLine(std::string_view line) {
  const std::string_view inner = line.substr(1, line.size() - 2);
  const size_t separator = inner.find(kSeparator);
  if (!line.starts_with('"') || !line.ends_with('"') || separator == inner.npos) {
    throw ToolError(R"(expected: "English" = "translation")");
  }
  std::pair texts{Unescape(FromUtf8(inner.substr(0, separator))),
                  Unescape(FromUtf8(inner.substr(separator + kSeparator.size())))};
  if (ConversionsOf(texts.first) != ConversionsOf(texts.second)) {
    throw ToolError("the translation has other conversions than the English text");
  }
  return texts;
}

std::string Escape(std::u16string_view text) {
  constexpr std::string_view kMeanings = "\n\r\t\x1B\"\\";
  constexpr std::string_view kLetters = "nrte\"\\";
  std::string escaped;
  for (const char character : ToUtf8(text)) {
    const size_t at = kMeanings.find(character);
    escaped += at == kMeanings.npos ? std::string{character} : std::string{'\\', kLetters[at]};
  }
  return escaped;
}

}  // namespace

Translations Translations::Load(const std::filesystem::path& folder) {
  Translations translations;
  if (!is_directory(folder)) return translations;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    translations.AddFile(file.path().stem(), ReadTextFile(file));
  }
  return translations;
}

void Translations::AddFile(const std::string& language, std::string_view contents) {
  auto& texts = languages_[language];
  std::istringstream lines{std::string(contents)};
  int number = 1;
  for (std::string line; std::getline(lines, line); ++number) {
    if (line.empty() || line.starts_with('#')) continue;
    try {
      if (!texts.insert(ParseLine(line)).second) throw ToolError("translated twice");
    } catch (const std::exception& error) {
      throw ToolError(language + ".txt:" + std::to_string(number) + ": " + error.what());
    }
  }
}

Bytes Translations::Packages(const StringTable& english) const {
  ByteWriter out;
  out.Write(MakeStringPackage(StringCatalog::kBaseLanguage, english));
  for (const auto& [language, texts] : languages_) {
    StringTable translated;
    for (const auto& [id, text] : english) {
      if (const auto found = texts.find(text); found != texts.end()) translated[id] = found->second;
    }
    out.Write(MakeStringPackage(language, translated, english.rbegin()->first));
  }
  return out.Take();
}

std::string Translations::Template(const StringTable& english) {
  std::string file;
  std::set<std::u16string> seen{u""};
  for (const auto& [id, text] : english) {
    if (!seen.insert(text).second) continue;
    file.append("\"").append(Escape(text)).append(kSeparator).append(Escape(text)).append("\"\n");
  }
  return file;
}

}  // namespace vorn::tools::forms
