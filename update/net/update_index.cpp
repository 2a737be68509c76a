#include "update/net/update_index.h"

#include <limits>

#include "platform/base/text.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";
constexpr uint8_t kYearBias = 48;  // (year + 48) mod 256 is year - 2000 for 2000 to 2255.

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Leading blanks and zeros skipped, up to the first character that is not a digit.
uint64_t DecimalPrefix(std::string_view text) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  uint64_t value = 0;
  for (const char c : SkipBlanks(text)) {
    if (!IsDigit(c)) break;
    const auto digit = static_cast<uint64_t>(c - '0');
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

// The text behind a tag up to the next line feed, or nothing when the line has no end.
std::optional<std::string_view> TaggedLine(std::string_view text, size_t tag_at, size_t tag_size) {
  const size_t line_end = text.find('\n', tag_at + tag_size);
  if (line_end == std::string_view::npos) return std::nullopt;
  return text.substr(tag_at + tag_size, line_end - tag_at - tag_size);
}

// Day, month and year as "d/m/y". A missing separator leaves the later fields as they are.
void GetReleaseDate(std::string_view line, UpdateIndexRecord& record) {
  line = SkipBlanks(line);
  const size_t first = line.find('/');
  if (first == std::string_view::npos) return;
  record.day = static_cast<uint8_t>(DecimalPrefix(line.substr(0, first)));
  DebugPrint("Day=%d    ", record.day);
  const size_t second = line.find('/', first + 1);
  if (second == std::string_view::npos) return;
  record.month = static_cast<uint8_t>(DecimalPrefix(line.substr(first + 1, second - first - 1)));
  DebugPrint("Month=%d    ", record.month);
  record.year = static_cast<uint8_t>(DecimalPrefix(line.substr(second + 1)) + kYearBias);
  DebugPrint("Year=%d", record.year);
}

// Cuts "<dir><separator><name>" at its last separator; false when no name follows it.
bool SplitPath(std::string_view path, char separator, UpdateIndexRecord& record) {
  const size_t last = path.rfind(separator);
  const std::string_view name = path.substr(last + 1);
  if (name.empty()) return false;
  record.rom_path = Widen(path.substr(0, last));
  record.name = Widen(name);
  return true;
}

// The directory and name of "<dir>/<name>" on the line. The index uses backslashes throughout or
// not at all, so a backslash anywhere behind the tag picks it.
bool GetPath(std::string_view rest_of_text, std::string_view line, UpdateIndexRecord& record) {
  const char separator = rest_of_text.find('\\') != std::string_view::npos ? '\\' : '/';
  const size_t first = line.find(separator);
  if (first == std::string_view::npos) {
    DebugPrint("GetPath: can't find symbol");
    return false;
  }
  std::string_view path = line.substr(first);
  if (path.ends_with('\r')) path.remove_suffix(1);
  if (!SplitPath(path, separator, record)) return false;
  DebugPrint("Rom path is %s", record.rom_path);
  DebugPrint("Rom name is %s", record.name);
  return true;
}

// The text of the record whose "<version>" tag starts at `version_at`: up to the next record's tag,
// so that a record without a date or a path never takes another record's.
std::string_view RecordText(std::string_view text, size_t version_at) {
  const size_t next = text.find(kVersionTag, version_at + kVersionTag.size());
  return text.substr(version_at,
                     next == std::string_view::npos ? std::string_view::npos : next - version_at);
}

// The record in `text`, which starts with its "<version>" tag, when it has all three values.
std::optional<UpdateIndexRecord> ParseRecord(std::string_view text) {
  const auto version_line = TaggedLine(text, 0, kVersionTag.size());
  const size_t date_at = text.find(kDateTag);
  const size_t path_at =
      date_at == std::string_view::npos ? std::string_view::npos : text.find(kPathTag, date_at);
  if (date_at == std::string_view::npos || path_at == std::string_view::npos) {
    DebugPrint("can't find <release-date> or <path>");
    return std::nullopt;
  }
  const auto date_line = TaggedLine(text, date_at, kDateTag.size());
  const auto path_line = TaggedLine(text, path_at, kPathTag.size());
  if (!version_line || !path_line) return std::nullopt;
  UpdateIndexRecord record;
  record.version = DecimalPrefix(*version_line);
  DebugPrint("Version=%04ld", record.version);
  if (date_line) GetReleaseDate(*date_line, record);
  if (!GetPath(text.substr(path_at), *path_line, record)) return std::nullopt;
  return record;
}

}  // namespace

UpdateIndex AnalyzeIdx(std::string_view text) {
  DebugPrint("AnalyzeIdx");
  text = UpToTerminator(text);
  UpdateIndex index;
  const UpdateIndexRecord* newest = nullptr;
  for (size_t version_at = text.find(kVersionTag);
       version_at != std::string_view::npos && index.records.size() < kMaxIndexRecords;) {
    const std::string_view record_text = RecordText(text, version_at);
    if (auto record = ParseRecord(record_text)) index.records.push_back(*std::move(record));
    version_at = text.find(kVersionTag, version_at + record_text.size());
  }
  if (index.records.empty()) DebugPrint("can't find <version>");
  for (const UpdateIndexRecord& record : index.records) {
    if (!newest || record.version >= newest->version) newest = &record;
  }
  if (newest) {
    index.version = newest->version;
    index.rom_path = newest->rom_path;
    index.name = newest->name;
  }
  DebugPrint("Now version is :%04ld", index.version);
  return index;
}

}  // namespace vorn::net
