/*
 * Finds a glyph in its bucket's linked list, or has the scaler render it and puts it at the head.
 * Entries live on the heap and are not removed, so a returned reference holds as long as the
 * cache.
 */
#include "graphics/glyph_cache.h"

#include "graphics/font_scaler.h"

namespace vorn::graphics {
namespace {

// The firmware's strings switch between narrow and wide glyphs, and forbid breaks, with these.
constexpr char32_t kFirstDirective = 0xFFF0;
constexpr char32_t kLastDirective = 0xFFF2;

bool IsInvisible(char32_t character) {
  return character == 0 || (character >= kFirstDirective && character <= kLastDirective);
}

}  // namespace

GlyphCache::GlyphCache(FontScaler& scaler, int32_t text_size)
    : scaler_(scaler), text_size_(text_size), metrics_(scaler.MetricsAt(text_size)) {}

const Glyph& GlyphCache::GlyphOf(char32_t character) {
  std::unique_ptr<Entry>& bucket = buckets_[character % kBuckets];
  for (const Entry* entry = bucket.get(); entry; entry = entry->next.get()) {
    if (entry->character == character) return entry->glyph;
  }
  Glyph glyph;
  // Invisible characters keep the default glyph, with no advance and no image; other control
  // characters are rendered as a space.
  if (!IsInvisible(character)) glyph = scaler_.Render(std::max(character, U' '), text_size_);
  bucket = std::make_unique<Entry>(Entry{character, std::move(glyph), std::move(bucket)});
  return bucket->glyph;
}

}  // namespace vorn::graphics
