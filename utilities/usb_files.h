// The file-system volumes of the machine, above all USB sticks, and whole-file reads, writes and
// folder listings by a path of the form "fs3:\folder\file".
#pragma once

#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/file.h"

namespace vorn::utilities {

// The volumes as the firmware listed them. A path names a volume by its index in `handles`; the
// USB lists show a stick by its USB ordinal, so a caller that offers sticks maps the chosen one
// back through `usb_index`.
struct FileSystemList {
  size_t Count() const { return handles.size(); }
  size_t UsbCount() const { return usb_index.size(); }

  std::vector<EFI_HANDLE> handles;
  std::vector<bool> usb_flags;                  // One per handle.
  std::vector<std::u16string> names;            // "fs%d:\" by handle index.
  std::vector<std::u16string> sized_names;      // "fs%d:\ [%d MB]", or the plain name.
  std::vector<size_t> usb_index;                // For the k-th stick, its handle index.
  std::vector<std::u16string> usb_names;        // The plain names of the sticks.
  std::vector<std::u16string> usb_sized_names;  // "fs%d:\ [USB %d MB]" by handle, one a stick.
};

// Empty when the firmware has no file system at all.
FileSystemList EnumerateFileSystems();

// The one list that the flash utility and the profile page share. Fails with EFI_UNSUPPORTED
// when there is no file system; having no stick is not a failure.
EFI_STATUS InitFileSystemList();
void FreeFileSystemList();
FileSystemList& SharedFileSystemList();

// The volume number before the colon: "fs12:\a" gives 12, "fs:\a" gives 0, and a number that
// does not fit gives the largest one.
uint64_t ParseFsIndex(std::u16string_view path);

// Opens the path on its volume. `kCreate` opens an existing file as it is.
Result<uefi::File> OpenFsFile(const FileSystemList& list, std::u16string_view path,
                              uefi::FileMode mode);

// The whole file from its start. A file that shrinks while it is read gives what was there.
Result<uefi::Buffer> ReadWholeFile(uefi::File& file);
// Writes at the start and does not cut what lies beyond: callers that replace a file delete it
// first. Gives the count written.
Result<size_t> WriteWholeFile(uefi::File& file, ByteSpan bytes);

struct DirectoryEntry {
  std::u16string name;
  bool is_directory = false;
  uint64_t size = 0;  // Files only.
  EFI_TIME modified{};
};

// A folder's entries in its own order.
using DirectoryListing = std::vector<DirectoryEntry>;

// The folder's entries without ".": every folder, and the files whose names contain either
// pattern, case and all.
Result<DirectoryListing> ListDirectory(const FileSystemList& list, std::u16string_view path,
                                       std::u16string_view pattern,
                                       std::u16string_view other_pattern);

}  // namespace vorn::utilities
