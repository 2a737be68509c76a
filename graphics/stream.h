// Where fonts and pictures are read from. The toolkit's file layer adds the stream over a file.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/pool.h"

namespace vorn::graphics {

class Stream {
 public:
  virtual ~Stream() = default;

  // Both return the number of bytes, which is smaller at the end and 0 after a failure.
  virtual size_t Read(MutableByteSpan into) = 0;
  virtual size_t Skip(size_t count) = 0;
  virtual bool Rewind() = 0;
  virtual size_t Length() const = 0;

  // Everything, from the start.
  Result<uefi::Buffer> ReadAll();
  // Whether it begins with these bytes. It is left rewound.
  bool StartsWith(ByteSpan signature);
};

// Over bytes that the caller keeps alive.
class MemoryStream final : public Stream {
 public:
  explicit MemoryStream(ByteSpan data) : data_(data) {}

  size_t Read(MutableByteSpan into) override;
  size_t Skip(size_t count) override;
  bool Rewind() override;
  size_t Length() const override { return data_.size(); }

 private:
  ByteSpan data_;
  size_t position_ = 0;
};

}  // namespace vorn::graphics
