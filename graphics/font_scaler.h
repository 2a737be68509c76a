// FreeType's view of one font file: metrics and hinted glyph images at any size.
#pragma once

#include "graphics/freetype.h"
#include "graphics/glyph_cache.h"
#include "platform/base/bytes.h"
#include "platform/base/result.h"

namespace vorn::graphics {

class FontScaler {
 public:
  EFI_STATUS Open(ByteSpan data);

  bool HasGlyph(char32_t character) const;
  FontMetrics MetricsAt(int32_t text_size) const;
  // A glyph that cannot be made is blank.
  Glyph Render(char32_t character, int32_t text_size);

 private:
  FreeTypeLibrary library_;  // Its own, so that no other object has to outlive the face.
  FreeTypeOwner<FT_Face, FT_Done_Face> face_;
  int32_t text_size_ = 0;
};

}  // namespace vorn::graphics
