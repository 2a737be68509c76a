// Something to read from, named by a device, a colon and what the device needs to know:
//
//   fs0:\art\logo.png    a file of a file system     LABEL:\logo.png     the same, by its label
//   fv1:<GUID or name>[:<section type>]              fv1:                the whole firmware volume
//   b2:<offset>[:<size>] part of a block device      a:<start>[:<size>]  memory
//   l0:                  what a load-file device gives
//
// Device numbers are decimal, all others hexadecimal.
#pragma once

#include <memory>
#include <string_view>

#include "platform/uefi/file.h"

namespace vorn::toolkit {

enum class SeekOrigin { kStart, kCurrent, kEnd };

class FileObject {
 public:
  virtual ~FileObject() = default;

  uint64_t size() const { return size_; }
  uint64_t position() const { return position_; }

  // Fills all of `into`, or fails: with EFI_END_OF_FILE when that much is not left.
  virtual EFI_STATUS Read(MutableByteSpan into);
  // EFI_NOT_FOUND for a place beyond the end. From the end, only the offset 0 is supported.
  virtual EFI_STATUS Seek(uint64_t offset, SeekOrigin origin);

 protected:
  explicit FileObject(uint64_t size) : size_(size) {}

 private:
  // The range lies inside the object.
  virtual EFI_STATUS ReadAt(uint64_t position, MutableByteSpan into) = 0;

  uint64_t size_;
  uint64_t position_ = 0;
};

Result<std::unique_ptr<FileObject>> FileObjectOpen(std::string_view path,
                                                   uefi::FileMode mode = uefi::FileMode::kRead);

// Over bytes that outlive the object.
std::unique_ptr<FileObject> FileObjectOver(ByteSpan bytes);

// Whether this is "fs" and a number, in either case.
bool IsVolumeNumber(std::string_view device);

}  // namespace vorn::toolkit
