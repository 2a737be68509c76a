#include "tools/strings/string_catalog.h"

#include <set>
#include <sstream>

#include "platform/base/byte_writer.h"
#include "platform/base/text.h"
#include "tools/common/tool.h"

namespace vorn::tools {
namespace {

constexpr uint32_t kLastUsableId = 0xFFFE;

std::set<std::filesystem::path> SortedEntries(const std::filesystem::path& folder) {
  const std::filesystem::directory_iterator entries(folder);
  return {begin(entries), end(entries)};
}

}  // namespace

std::u16string Unescape(std::u16string_view text) {
  constexpr std::u16string_view kLetters = u"nrte\"\\";
  constexpr std::u16string_view kMeanings = u"\n\r\t\x1B\"\\";
  constexpr size_t kCodeDigits = 4;
  std::u16string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\\') {
      plain += text[i];
    } else if (++i < text.size() && kLetters.find(text[i]) != kLetters.npos) {
      plain += kMeanings[kLetters.find(text[i])];
    } else if (i + kCodeDigits < text.size() && text[i] == u'u') {
      plain +=
          static_cast<char16_t>(std::stoi(Narrow(text.substr(i + 1, kCodeDigits)), nullptr, 16));
      i += kCodeDigits;
    } else {
      throw ToolError("unknown escape");
    }
  }
  return plain;
}

std::u16string ConversionsOf(std::u16string_view format) {
  constexpr std::u16string_view kLetters = u"dixXpsSacgGr";
  std::u16string conversions;
  for (size_t at = format.find(u'%'); at < format.size(); at = format.find(u'%', at + 1)) {
    at = format.find_first_not_of(u"0123456789l", at + 1);
    if (at == format.npos) break;
    if (kLetters.find(format[at]) != kLetters.npos) conversions += format[at];
  }
  return conversions;
}

struct StringCatalog::Line {
  static Line Parse(const std::string& source) {
    const size_t equals = source.find(" = \"");
    if (equals == source.npos || !source.ends_with('"') || source.size() < equals + 5) {
      throw ToolError("expected: Name [id] = \"text\"");
    }
    Line line;
    std::istringstream(source.substr(0, equals)) >> line.name >> line.pinned_id;
    const size_t start = source.find('"') + 1;
    line.text = Unescape(FromUtf8(source.substr(start, source.size() - 1 - start)));
    return line;
  }

  std::string name;
  uint32_t pinned_id = 0;
  std::u16string text;
};

StringCatalog StringCatalog::Load(const std::filesystem::path& folder) {
  StringCatalog catalog;
  const auto add_language = [&](const std::filesystem::path& language) {
    for (const auto& file : SortedEntries(language)) {
      catalog.AddFile(language.filename(), file.stem(), ReadTextFile(file));
    }
  };
  add_language(folder / kBaseLanguage);
  for (const auto& entry : SortedEntries(folder)) {
    if (is_directory(entry) && entry.filename() != kBaseLanguage) add_language(entry);
  }
  return catalog;
}

void StringCatalog::AddFile(const std::string& language, const std::string& topic,
                            std::string_view contents) {
  constexpr std::string_view kNext = "@next ";
  std::istringstream lines{std::string(contents)};
  uint32_t next_id = 0;
  int number = 1;
  for (std::string source; std::getline(lines, source); ++number) {
    if (source.empty() || source.starts_with('#')) continue;
    try {
      if (source.starts_with(kNext)) {
        next_id = std::stoul(source.substr(kNext.size()));
      } else if (language == kBaseLanguage) {
        Define(Line::Parse(source), topic, next_id);
      } else {
        Translate(Line::Parse(source), language);
      }
    } catch (const std::exception& error) {
      throw ToolError(language + "/" + topic + ".txt:" + std::to_string(number) + ": " +
                      error.what());
    }
  }
}

void StringCatalog::Define(const Line& line, const std::string& topic, uint32_t& next_id) {
  const uint32_t id = line.pinned_id != 0 ? line.pinned_id : next_id++;
  if (id == 0 || id > kLastUsableId) throw ToolError(line.name + " needs an id or an @next line");
  if (!base_.emplace(id, line.text).second)
    throw ToolError("id " + std::to_string(id) + " is taken");
  if (!definitions_.emplace(line.name, Definition{static_cast<EFI_STRING_ID>(id), topic}).second) {
    throw ToolError(line.name + " is defined twice");
  }
}

void StringCatalog::Translate(const Line& line, const std::string& language) {
  const auto found = definitions_.find(line.name);
  if (found == definitions_.end()) throw ToolError(line.name + " is not a known text");
  const EFI_STRING_ID id = found->second.id;
  if (ConversionsOf(line.text) != ConversionsOf(base_.at(id))) {
    throw ToolError(line.name + " has other format arguments than in " +
                    std::string(kBaseLanguage));
  }
  if (!translations_[language].emplace(id, line.text).second) {
    throw ToolError(line.name + " is translated twice");
  }
}

void StringCatalog::CheckComplete() const {
  std::string faults;
  for (const auto& [language, strings] : translations_) {
    std::string missing;
    for (const auto& [name, definition] : definitions_) {
      if (!strings.contains(definition.id)) missing += " " + name;
    }
    if (!missing.empty()) faults += "\n" + language + " lacks" + missing;
  }
  if (!faults.empty()) throw ToolError("texts are not translated:" + faults);
}

Bytes StringCatalog::Packages() const {
  ByteWriter out;
  out.Write(MakeStringPackage(kBaseLanguage, base_));
  for (const auto& [language, strings] : translations_) {
    out.Write(MakeStringPackage(language, strings, base_.rbegin()->first));
  }
  return out.Take();
}

std::map<std::string, std::string> StringCatalog::Headers(std::string_view name_space) const {
  std::map<std::string, std::string> headers;
  for (const auto& [name, definition] : definitions_) {
    headers[definition.topic] +=
        "inline constexpr EFI_STRING_ID k" + name + " = " + std::to_string(definition.id) + ";\n";
  }
  for (auto& [topic, header] : headers) {
    std::ostringstream out;
    out << "// Generated from " << topic << ".txt.\n#pragma once\n\n"
        << "#include \"platform/uefi/abi/types.h\"\n\n"
        << "namespace " << name_space << " {\n"
        << header << "}\n";
    header = out.str();
  }
  return headers;
}

}  // namespace vorn::tools
