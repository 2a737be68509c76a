// A FAT-like volume in memory: names match in any case, and paths are divided by backslashes.
#pragma once

#include <cstring>
#include <functional>
#include <list>
#include <memory>

#include "platform/base/scope.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/file.h"

namespace vorn::test {

class MemoryVolume : public EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, Pinned {
 public:
  explicit MemoryVolume(uefi::DevicePath path);
  ~MemoryVolume();

  void Connect();
  // Files that are open give EFI_NO_MEDIA from now on.
  void Unplug();

  // Makes the folders on the way.
  void Put(std::u16string_view path, ByteSpan contents);
  // Null when there is no such file.
  const Bytes* Find(std::u16string_view path) const;
  // The names in a folder.
  std::vector<std::u16string> List(std::u16string_view folder = u"") const;

  EFI_HANDLE handle() const { return handle_; }
  const uefi::DevicePath& path() const { return path_; }
  size_t open_files() const { return open_files_.size(); }

  std::u16string label;
  size_t capacity = 64 * kMiB;
  bool read_only = false;
  EFI_BLOCK_IO_MEDIA media{.MediaPresent = true, .BlockSize = 512};
  // Asked before the volume or a file is opened, read or written; an error is the answer.
  std::function<EFI_STATUS()> on_access;

 private:
  struct Node;
  class OpenFile;

  EFI_STATUS Access() const;
  EFI_STATUS OpenRoot(EFI_FILE_PROTOCOL** root);
  EFI_FILE_PROTOCOL* Open(std::shared_ptr<Node> node, bool writable);
  size_t FreeSpace() const;

  uefi::DevicePath path_;
  EFI_HANDLE handle_ = nullptr;
  // Its blocks read as zeros: the files are not laid out on them.
  EFI_BLOCK_IO_PROTOCOL block_io_{.Media = &media,
                                  .ReadBlocks = [](EFI_BLOCK_IO_PROTOCOL* self, uint32_t media_id,
                                                   EFI_LBA block, size_t size, void* buffer) {
                                    const EFI_BLOCK_IO_MEDIA& media = *self->Media;
                                    if (!media.MediaPresent) return EFI_NO_MEDIA;
                                    if (media_id != media.MediaId) return EFI_MEDIA_CHANGED;
                                    if (!buffer || size % media.BlockSize != 0)
                                      return EFI_BAD_BUFFER_SIZE;
                                    if (block + size / media.BlockSize > media.LastBlock + 1)
                                      return EFI_INVALID_PARAMETER;
                                    std::memset(buffer, 0, size);
                                    return EFI_SUCCESS;
                                  }};
  std::shared_ptr<Node> root_;
  std::list<OpenFile> open_files_;
};

}  // namespace vorn::test
