// A TrueType font, and the glyphs that have been made from it.
#pragma once

#include <memory>
#include <vector>

#include "graphics/glyph_cache.h"
#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/base/scope.h"

namespace vorn::graphics {

// The font that is built into the driver: Latin and Cyrillic.
ByteSpan EmbeddedFontData();

class Typeface : Pinned {
 public:
  // The data is not copied and must outlive the typeface.
  static Result<std::unique_ptr<Typeface>> FromMemory(ByteSpan data);
  // Of the embedded font.
  static Typeface& Default();
  ~Typeface();

  bool HasGlyph(char32_t character) const;

  // Valid until the glyph cache is purged or the typeface goes.
  GlyphCache& GlyphsAt(int32_t text_size);

 private:
  friend class LiveTypefaces;

  explicit Typeface(std::unique_ptr<FontScaler> scaler);

  std::unique_ptr<FontScaler> scaler_;
  std::vector<std::unique_ptr<GlyphCache>> sizes_;
  class LiveTypefaces* list_;
};

// The glyphs of the paint's typeface at its text size.
GlyphCache& GlyphsOf(const Paint& paint);

// Forgets the glyphs of every typeface.
void PurgeGlyphCache();

}  // namespace vorn::graphics
