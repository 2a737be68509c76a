#include "utilities/usb_files.h"

#include <limits>

#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/file.h"
#include "platform/uefi/protocol.h"

namespace vorn::utilities {
namespace {

constexpr size_t kNameBufferSize = 100;
constexpr unsigned kMegabyteShift = 20;
// Room for a label of 14 characters: the volumes whose label is longer show no size.
constexpr size_t kVolumeInfoSize = sizeof(EFI_FILE_SYSTEM_INFO) + 15 * sizeof(char16_t);

constexpr uint8_t kMessagingType = 0x03;

// A stick is a path through a USB node that no CD-ROM node follows; any other messaging node
// after it is taken as the stick's own storage protocol.
bool IsOnUsb(const uefi::DevicePath& path) {
  bool on_usb = false;
  for (const uefi::DevicePathNode& node : path.Nodes()) {
    if (node.kind == DevicePathKind::kUsb) {
      on_usb = true;
    } else if (node.type() == kMessagingType) {
      break;
    } else if (node.kind == DevicePathKind::kCdRom) {
      return false;
    }
  }
  return on_usb;
}

// The size in MB, read the way the lists always have: into a fixed buffer.
std::optional<uint64_t> VolumeMegabytes(EFI_HANDLE handle) {
  const auto root = uefi::File::OpenVolume(handle);
  if (!root) return std::nullopt;
  std::array<uint8_t, kVolumeInfoSize> buffer{};
  if (root->ReadInfo(EFI_FILE_SYSTEM_INFO::kGuid, buffer) != EFI_SUCCESS) return std::nullopt;
  const auto info = ByteReader(buffer).Read<EFI_FILE_SYSTEM_INFO>();
  if (!info) return std::nullopt;
  return info->VolumeSize >> kMegabyteShift;
}

struct FileSystemState {
  FileSystemList list;
};

}  // namespace

FileSystemList EnumerateFileSystems() {
  FileSystemList list;
  list.handles = uefi::HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  for (EFI_HANDLE handle : list.handles) {
    const auto path = uefi::DevicePath::Of(handle);
    list.usb_flags.push_back(path && IsOnUsb(*path));
  }
  for (size_t j = 0; j < list.Count(); ++j) {
    std::u16string name = WideSNPrint(kNameBufferSize, u"fs%d:\\", j);
    const std::optional<uint64_t> megabytes = VolumeMegabytes(list.handles[j]);
    list.sized_names.push_back(
        megabytes ? WideSNPrint(kNameBufferSize, u"fs%d:\\ [%ld MB]", j, *megabytes) : name);
    if (list.usb_flags[j]) {
      // Every counted stick gets its entry, so the k-th USB text always names the k-th stick; by
      // the number that its paths use, so that a message about a file names the same drive.
      list.usb_index.push_back(j);
      list.usb_names.push_back(name);
      list.usb_sized_names.push_back(
          megabytes ? WideSNPrint(kNameBufferSize, u"fs%d:\\ [%s %ld MB]", j, u"USB", *megabytes)
                    : name);
    }
    list.names.push_back(std::move(name));
  }
  return list;
}

FileSystemList& SharedFileSystemList() { return Global<FileSystemState>().list; }

EFI_STATUS InitFileSystemList() {
  SharedFileSystemList() = EnumerateFileSystems();
  return SharedFileSystemList().Count() == 0 ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

void FreeFileSystemList() { SharedFileSystemList() = {}; }

uint64_t ParseFsIndex(std::u16string_view path) {
  std::u16string_view drive = path.substr(0, path.find(u':'));
  const auto trim = [&](char16_t c) {
    while (!drive.empty() && drive.front() == c) drive.remove_prefix(1);
    while (!drive.empty() && drive.back() == c) drive.remove_suffix(1);
  };
  trim(u'f');
  trim(u's');
  while (!drive.empty() && drive.front() == u' ') drive.remove_prefix(1);
  constexpr uint64_t kLargest = std::numeric_limits<uint64_t>::max();
  constexpr unsigned kRadix = 10;
  uint64_t index = 0;
  for (const char16_t c : drive) {
    if (!IsDigit(c)) break;
    const unsigned digit = c - u'0';
    if (index > (kLargest - digit) / kRadix) return kLargest;
    index = index * kRadix + digit;
  }
  return index;
}

Result<uefi::File> OpenFsFile(const FileSystemList& list, std::u16string_view path,
                              uefi::FileMode mode) {
  const uint64_t index = ParseFsIndex(path);
  if (index >= list.Count()) return EFI_NOT_FOUND;
  const uefi::File root = TRY(uefi::File::OpenVolume(list.handles[index]));
  const size_t backslash = path.find(u'\\');
  const std::u16string_view inside =
      backslash == std::u16string_view::npos ? u"" : path.substr(backslash);
  uefi::File file = TRY(root.Open(inside, mode));
  if (mode == uefi::FileMode::kRead) TRY(file.Seek(0));
  return file;
}

Result<uefi::Buffer> ReadWholeFile(uefi::File& file) {
  TRY(file.Seek(0));
  const uint64_t size = TRY(file.Info()).size;
  if (size > std::numeric_limits<size_t>::max()) return EFI_OUT_OF_RESOURCES;
  uefi::Buffer contents = TRY(uefi::Buffer::Allocate(size));
  const size_t read = TRY(file.Read(contents));
  if (read < contents.size()) TRY(contents.Resize(read));
  return contents;
}

Result<size_t> WriteWholeFile(uefi::File& file, ByteSpan bytes) {
  TRY(file.Seek(0));
  TRY(file.Write(bytes));
  return bytes.size();
}

Result<DirectoryListing> ListDirectory(const FileSystemList& list, std::u16string_view path,
                                       std::u16string_view pattern,
                                       std::u16string_view other_pattern) {
  uefi::File folder = TRY(OpenFsFile(list, path, uefi::FileMode::kRead));
  DirectoryListing kept;
  for (uefi::FileInfo& entry : TRY(folder.List())) {
    if (entry.name == u".") continue;
    const bool matches = entry.name.find(pattern) != std::u16string::npos ||
                         entry.name.find(other_pattern) != std::u16string::npos;
    if (!entry.IsDirectory() && !matches) continue;
    kept.push_back({std::move(entry.name), entry.IsDirectory(),
                    entry.IsDirectory() ? 0 : entry.size, entry.modified});
  }
  return kept;
}

}  // namespace vorn::utilities
