#include "tools/forms/text.h"

#include <algorithm>
#include <optional>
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

// A word of two letters or more, one of them small, is English to be translated.
bool NeedsTranslation(std::u16string_view text) {
  const auto is_letter = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  };
  const auto is_small = [](char16_t c) { return c >= u'a' && c <= u'z'; };
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::find_if_not(text.begin() + at, text.end(), is_letter) - text.begin();
    const std::u16string_view word = text.substr(at, end - at);
    if (word.size() > 1 && std::ranges::any_of(word, is_small)) return true;
    at = end == at ? at + 1 : end;
  }
  return false;
}

// An option's colour tag, "[:C LL TTTTTTTT BBBBBBBB ", or status tag, "[:S LL C    ]", in front of
// the LL characters that it draws.
struct Tagged {
  static constexpr size_t kLengthAt = 4;
  static constexpr size_t kLengthDigits = 2;
  static constexpr size_t kColourTagSize = 25;
  static constexpr size_t kStatusTagSize = 13;

  static std::optional<Tagged> Read(std::u16string_view option) {
    size_t size = 0;
    if (option.starts_with(u"[:C ")) {
      size = kColourTagSize;
    } else if (option.starts_with(u"[:") && option.size() >= kStatusTagSize &&
               option[kStatusTagSize - 1] == u']') {
      size = kStatusTagSize;
    }
    if (size == 0 || option.size() < size) return std::nullopt;
    size_t length = 0;
    try {
      length = std::stoul(ToUtf8(option.substr(kLengthAt, kLengthDigits)), nullptr, 16);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    length = std::min(length, option.size() - size);
    return Tagged{option.substr(0, size), option.substr(size, length),
                  option.substr(size + length)};
  }

  // The same tag around another text.
  std::u16string Around(std::u16string_view other) const {
    constexpr size_t kLongest = 0xFF;
    if (other.size() > kLongest) throw ToolError("a tagged option's translation is too long");
    char digits[kLengthDigits + 1];
    std::snprintf(digits, sizeof digits, "%02zX", other.size());
    std::u16string result(tag);
    result.replace(kLengthAt, kLengthDigits, FromUtf8(digits));
    return result.append(other).append(rest);
  }

  std::u16string_view tag;
  std::u16string_view text;
  std::u16string_view rest;
};

// What a translation file names a text by: a tagged option by its text alone.
std::u16string_view KeyOf(std::u16string_view text) {
  const auto tagged = Tagged::Read(text);
  return tagged ? tagged->text : text;
}

std::optional<std::u16string> Translate(
    const std::map<std::u16string, std::u16string, std::less<>>& texts,
    std::u16string_view english) {
  if (const auto found = texts.find(english); found != texts.end()) return found->second;
  const auto tagged = Tagged::Read(english);
  if (!tagged) return std::nullopt;
  const auto found = texts.find(tagged->text);
  if (found == texts.end()) return std::nullopt;
  return tagged->Around(found->second);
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
      if (auto translation = Translate(texts, text)) translated[id] = std::move(*translation);
    }
    out.Write(MakeStringPackage(language, translated, english.rbegin()->first));
  }
  return out.Take();
}

void Translations::CheckComplete(const StringTable& english) const {
  std::set<std::u16string_view> keys;
  for (const auto& [id, text] : english) keys.insert(KeyOf(text));
  std::string faults;
  for (const auto& [language, texts] : languages_) {
    std::string missing;
    std::string unknown;
    for (const std::u16string_view key : keys) {
      if (NeedsTranslation(key) && !texts.contains(key)) missing += "\n  \"" + Escape(key) + "\"";
    }
    for (const auto& [key, translation] : texts) {
      if (!keys.contains(key)) unknown += "\n  \"" + Escape(key) + "\"";
    }
    if (!missing.empty()) faults += "\n" + language + ".txt lacks:" + missing;
    if (!unknown.empty())
      faults += "\n" + language + ".txt translates texts that no form has:" + unknown;
  }
  if (!faults.empty()) throw ToolError("the translations of the forms are not complete:" + faults);
}

std::string Translations::Template(const StringTable& english) {
  std::string file;
  std::set<std::u16string_view> seen{u""};
  for (const auto& [id, text] : english) {
    const std::u16string_view key = KeyOf(text);
    if (!seen.insert(key).second) continue;
    file.append("\"").append(Escape(key)).append(kSeparator).append(Escape(key)).append("\"\n");
  }
  return file;
}

}  // namespace vorn::tools::forms
