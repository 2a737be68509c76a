// Bitmaps by keys of any length. A bitmap keeps its address for as long as the table lives.
#pragma once

#include "graphics/bitmap.h"
#include "platform/base/scope.h"

namespace vorn::toolkit {

class BitmapTable : Pinned {
 public:
  BitmapTable();
  ~BitmapTable();

  graphics::Bitmap* Find(ByteSpan key) const;
  // In the place of the key's earlier bitmap, if it has one.
  graphics::Bitmap& Put(ByteSpan key, graphics::Bitmap bitmap);

 private:
  struct Entry;

  Entry* index_ = nullptr;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace vorn::toolkit
