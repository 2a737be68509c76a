// The folder that the flash page browses, and the texts it shows of folders, files and images.
#pragma once

#include <optional>
#include <string>

#include "platform/protocols/flash.h"
#include "toolkit/text/bound_data.h"
#include "utilities/usb_files.h"

namespace vorn::update {

// The longest path the page keeps, in characters.
inline constexpr size_t kMaxFlashPathLength = 349;

// The files that a page browses for: those whose names end in the extension, in either case.
struct FileKind {
  std::u16string_view extension;
  std::u16string_view extension_upper;
};

// What choosing a row of a folder's list came to.
enum class FolderStep {
  kGone,    // The folder changed since it was listed and the row is no more: list it again.
  kStayed,  // A name whose path would not fit: nothing changed.
  kMoved,   // Into a sub-folder or up to the parent: list the new folder.
  kFile,    // A file of the kind, whose path is given.
};

struct FolderChoice {
  FolderStep step;
  std::u16string file;
};

// A folder path on one volume; it always ends with a backslash.
class FlashFolder {
 public:
  // The root of the volume with that handle index.
  explicit FlashFolder(size_t volume = 0);

  const std::u16string& path() const { return path_; }
  // False, and nothing changes, when the longer path would not fit.
  bool Enter(std::u16string_view folder);
  // Up to the parent; the root stays where it is.
  void Leave();
  // The path of a file in this folder; none when it would not fit.
  std::optional<std::u16string> FilePath(std::u16string_view file) const;

  // The rows of the page's list: the sub-folders and the files of the kind. None when the folder
  // cannot be read.
  std::optional<toolkit::OneOfList> ListRows(FileKind kind) const;
  // Follows the choice of a row. The folder is read afresh, since the stick may have changed
  // since it was listed.
  FolderChoice Choose(uint64_t row, FileKind kind);

 private:
  Result<utilities::DirectoryListing> Entries(FileKind kind) const;

  std::u16string path_;
};

// One line of the folder list: the time, then "<DIR>" or the size, then the name.
std::u16string FolderEntryText(const utilities::DirectoryEntry& entry);

// What the page shows of an image, as its flash driver describes it.
struct ImageDescription {
  std::u16string model;
  std::u16string version;  // Both parts, as one text.
  std::u16string date;

  bool operator==(const ImageDescription&) const = default;
};
// Empty texts where the driver gives none.
ImageDescription DescribeImage(const FlashInfoRecord* info);

// The path line while an image is written: the file name that the image itself would have.
std::u16string ImageFileName(std::u16string_view folder, const ImageDescription& image);

}  // namespace vorn::update
