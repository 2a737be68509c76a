#include "toolkit/images/bitmap_table.h"

#define uthash_fatal(message) ::vorn::Panic(message, __FILE_NAME__, __LINE__)
#include <uthash.h>

// The hash function that the macros expand to falls through its cases on purpose.
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"

namespace vorn::toolkit {

struct BitmapTable::Entry {
  Bytes key;
  graphics::Bitmap bitmap;
  UT_hash_handle hh;
};

BitmapTable::BitmapTable() = default;

BitmapTable::~BitmapTable() { HASH_CLEAR(hh, index_); }

graphics::Bitmap* BitmapTable::Find(ByteSpan key) const {
  Entry* entry = nullptr;
  HASH_FIND(hh, index_, key.data(), key.size(), entry);
  return entry ? &entry->bitmap : nullptr;
}

graphics::Bitmap& BitmapTable::Put(ByteSpan key, graphics::Bitmap bitmap) {
  if (graphics::Bitmap* earlier = Find(key)) return *earlier = std::move(bitmap);
  entries_.push_back(std::make_unique<Entry>(Entry{ToBytes(key), std::move(bitmap)}));
  Entry* const entry = entries_.back().get();
  HASH_ADD_KEYPTR(hh, index_, entry->key.data(), entry->key.size(), entry);
  return entry->bitmap;
}

}  // namespace vorn::toolkit
