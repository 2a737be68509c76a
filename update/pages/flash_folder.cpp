#include "update/pages/flash_folder.h"

#include <cstring>

#include "platform/base/format.h"
#include "platform/base/text.h"

namespace vorn::update {
namespace {

constexpr char16_t kSeparator = u'\\';
constexpr std::u16string_view kParentFolder = u"..";
// The driver's texts are short; this bounds a text whose terminator is missing.
constexpr size_t kMaxDriverText = 64;

std::u16string DriverText(const char* text) {
  if (!text) return {};
  return Widen(std::string_view(text, strnlen(text, kMaxDriverText)));
}

}  // namespace

FlashFolder::FlashFolder(size_t volume) : path_(WideSPrint(u"fs%d:\\", volume)) {}

bool FlashFolder::Enter(std::u16string_view folder) {
  if (folder.empty() || path_.size() + folder.size() + 1 > kMaxFlashPathLength) return false;
  path_.append(folder);
  path_.push_back(kSeparator);
  return true;
}

void FlashFolder::Leave() {
  // The backslash that ends the path is not the one that precedes the last folder.
  const size_t last =
      path_.size() < 2 ? std::u16string::npos : path_.rfind(kSeparator, path_.size() - 2);
  if (last != std::u16string::npos) path_.resize(last + 1);
}

std::optional<std::u16string> FlashFolder::FilePath(std::u16string_view file) const {
  if (file.empty() || path_.size() + file.size() > kMaxFlashPathLength) return std::nullopt;
  return path_ + std::u16string(file);
}

Result<utilities::DirectoryListing> FlashFolder::Entries(FileKind kind) const {
  return utilities::ListDirectory(utilities::SharedFileSystemList(), path_, kind.extension,
                                  kind.extension_upper);
}

std::optional<toolkit::OneOfList> FlashFolder::ListRows(FileKind kind) const {
  const auto entries = Entries(kind);
  if (!entries) return std::nullopt;
  toolkit::OneOfList rows;
  for (const utilities::DirectoryEntry& entry : *entries)
    rows.options.push_back(FolderEntryText(entry));
  return rows;
}

FolderChoice FlashFolder::Choose(uint64_t row, FileKind kind) {
  const auto entries = Entries(kind);
  if (!entries || row >= entries->size()) return {FolderStep::kGone, {}};
  const utilities::DirectoryEntry& entry = (*entries)[row];
  if (entry.is_directory) {
    if (entry.name == kParentFolder) {
      Leave();
    } else if (!Enter(entry.name)) {
      return {FolderStep::kStayed, {}};
    }
    return {FolderStep::kMoved, {}};
  }
  std::optional<std::u16string> file = FilePath(entry.name);
  if (!file) return {FolderStep::kStayed, {}};
  return {FolderStep::kFile, *std::move(file)};
}

std::u16string FolderEntryText(const utilities::DirectoryEntry& entry) {
  const EFI_TIME& time = entry.modified;
  const std::u16string when = WideSPrint(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year,
                                         time.Hour, time.Minute);
  if (entry.is_directory)
    return WideSPrint(u"%s          %s        %s", when, u"<DIR>", entry.name);
  return WideSPrint(u"%s     %10d        %s", when, entry.size, entry.name);
}

ImageDescription DescribeImage(const FlashInfoRecord* info) {
  if (!info) return {};
  return {DriverText(info->model),
          DriverText(info->version_major) + DriverText(info->version_minor),
          DriverText(info->date)};
}

std::u16string ImageFileName(std::u16string_view folder, const ImageDescription& image) {
  return WideSPrint(u"%s%s-VORN-%s.CAP", folder, image.model, image.version);
}

}  // namespace vorn::update
