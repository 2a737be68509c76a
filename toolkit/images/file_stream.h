// The 2D kit's stream over a file that is built into the driver or lies on a volume.
#pragma once

#include "graphics/stream.h"
#include "toolkit/images/file_object.h"

namespace vorn::toolkit {

inline constexpr std::string_view kEmbeddedFontName = "DroidSans.ttf";

// A read or skip that would pass the end does nothing and gives 0.
class FileStream final : public graphics::Stream {
 public:
  explicit FileStream(std::unique_ptr<FileObject> file) : file_(std::move(file)) {}

  EFI_STATUS Seek(uint64_t offset, SeekOrigin origin) { return file_->Seek(offset, origin); }

  size_t Read(MutableByteSpan into) override;
  size_t Skip(size_t count) override;
  bool Rewind() override;
  size_t Length() const override { return file_->size(); }

 private:
  std::unique_ptr<FileObject> file_;
};

// `name` is that of a built-in file, or "file://" and a path. The path is looked for on the volume
// that the driver came from, then on the volume that it names itself, if any, then on all others.
Result<std::unique_ptr<FileStream>> FileStreamOpen(std::string_view name, uefi::FileMode mode);

Result<std::unique_ptr<graphics::Stream>> FileStreamOpenRead(std::string_view name);

}  // namespace vorn::toolkit
