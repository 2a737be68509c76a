// FreeType's view of one font file: metrics and hinted glyph images at any size.
#pragma once

#include <array>

#include <freetype/ftsizes.h>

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
  // Setting the face up at a size runs the font's own program, so each size in use keeps its own
  // set-up, and pages that mix sizes do not run it again at each change.
  static constexpr size_t kSizesKept = 8;
  struct SetUpSize {
    int32_t text_size = 0;  // 0 while it is set up at none.
    uint64_t last_use = 0;
    FreeTypeOwner<FT_Size, FT_Done_Size> size;
  };

  // Makes the size the face's own.
  bool UseSize(int32_t text_size);

  FreeTypeLibrary library_;  // Its own, so that no other object has to outlive the face.
  FreeTypeOwner<FT_Face, FT_Done_Face> face_;
  std::array<SetUpSize, kSizesKept> sizes_;  // They go before the face.
  uint64_t uses_ = 0;
};

}  // namespace vorn::graphics
