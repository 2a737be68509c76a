// An open file or directory of a volume.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/abi/storage.h"
#include "platform/uefi/pool.h"

namespace vorn::uefi {

struct FileInfo {
  bool IsDirectory() const { return (attributes & EFI_FILE_DIRECTORY) != 0; }

  std::u16string name;
  uint64_t size = 0;
  uint64_t attributes = 0;
  EFI_TIME modified{};
};

struct VolumeInfo {
  std::u16string label;
  uint64_t size = 0;
  uint64_t free_space = 0;
  bool read_only = false;
};

enum class FileMode : uint64_t {
  kRead = EFI_FILE_MODE_READ,
  kReadWrite = kRead | EFI_FILE_MODE_WRITE,
  kCreate = kReadWrite | EFI_FILE_MODE_CREATE,  // Opens an existing file as it is.
};

class File {
 public:
  // The root directory of the file system on that handle.
  static Result<File> OpenVolume(EFI_HANDLE volume);

  Result<File> Open(std::u16string_view path, FileMode mode = FileMode::kRead,
                    uint64_t attributes = 0) const;

  Result<FileInfo> Info() const;
  Result<VolumeInfo> Volume() const;
  // Information of that kind, into a buffer of fixed size; fails where it would not fit.
  EFI_STATUS ReadInfo(const EFI_GUID& kind, MutableByteSpan into) const;
  Result<std::vector<FileInfo>> List();

  // The number of bytes read, which falls short only at the end of the file.
  Result<size_t> Read(MutableByteSpan into);
  Result<Buffer> ReadAll();
  // Fails unless all of it was written.
  EFI_STATUS Write(ByteSpan bytes);
  EFI_STATUS Flush();
  Result<uint64_t> Position() const;
  EFI_STATUS Seek(uint64_t position);
  // Cuts the file or extends it with zeros.
  EFI_STATUS Resize(uint64_t size);
  // Fails when the directory already has a file of that name.
  EFI_STATUS Rename(std::u16string_view name);
  EFI_STATUS Delete() &&;

 private:
  struct Closer {
    // A file that cannot be closed has had its data written or flushed before.
    void operator()(EFI_FILE_PROTOCOL* file) const { IgnoreError(file->Close(file)); }
  };

  explicit File(EFI_FILE_PROTOCOL* file) : file_(file) {}
  Result<Buffer> RawInfo(const EFI_GUID& kind) const;
  EFI_STATUS SetInfo(EFI_FILE_INFO info, std::u16string_view name);

  std::unique_ptr<EFI_FILE_PROTOCOL, Closer> file_;
};

}  // namespace vorn::uefi
