#include "graphics/stream.h"

#include <algorithm>

namespace vorn::graphics {

Result<uefi::Buffer> Stream::ReadAll() {
  if (!Rewind()) return EFI_DEVICE_ERROR;
  uefi::Buffer contents = TRY(uefi::Buffer::Allocate(Length()));
  if (Read(contents) != contents.size()) return EFI_DEVICE_ERROR;
  return contents;
}

bool Stream::StartsWith(ByteSpan signature) {
  Bytes start(signature.size());
  const bool complete = Rewind() && Read(start) == start.size();
  return Rewind() && complete && std::equal(start.begin(), start.end(), signature.begin());
}

size_t MemoryStream::Read(MutableByteSpan into) {
  const ByteSpan rest = data_.subspan(position_);
  const size_t count = Skip(into.size());
  std::copy_n(rest.begin(), count, into.begin());
  return count;
}

size_t MemoryStream::Skip(size_t count) {
  count = std::min(count, data_.size() - position_);
  position_ += count;
  return count;
}

bool MemoryStream::Rewind() {
  position_ = 0;
  return true;
}

}  // namespace vorn::graphics
