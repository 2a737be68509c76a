#include "graphics/font_scaler.h"

#include <algorithm>

#include "graphics/pixel_rows.h"

namespace vorn::graphics {
namespace {

// A screen shows half coverage darker than half as bright, which starves light text on a dark
// ground. This lifts the middle of the range and leaves its ends.
uint8_t Strengthen(uint8_t coverage) {
  return coverage + ScaleAlpha(coverage, UINT8_MAX - coverage) / 2;
}

Mask ImageOf(const FT_GlyphSlotRec& slot) {
  const FT_Bitmap& bitmap = slot.bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return {};
  Mask image(
      IntRect::FromSize<int32_t>(slot.bitmap_left, -slot.bitmap_top, bitmap.width, bitmap.rows));
  const IntRect& bounds = image.bounds();
  for (int32_t y = 0; y < bounds.height(); ++y) {
    const std::span from(bitmap.buffer + ptrdiff_t{y} * bitmap.pitch, bitmap.width);
    std::transform(from.begin(), from.end(), image.Row(bounds.left, bounds.top + y).begin(),
                   Strengthen);
  }
  return image;
}

}  // namespace

EFI_STATUS FontScaler::Open(ByteSpan data) {
  library_ = OpenFreeType();
  if (!library_) return EFI_OUT_OF_RESOURCES;
  FT_Face face = nullptr;
  if (data.size() > INT32_MAX || FT_New_Memory_Face(library_.get(), data.data(),
                                                    static_cast<FT_Long>(data.size()), 0, &face)) {
    return EFI_UNSUPPORTED;
  }
  sizes_ = {};
  face_.reset(face);
  return FT_IS_SCALABLE(face) && face->units_per_EM != 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

bool FontScaler::HasGlyph(char32_t character) const {
  return FT_Get_Char_Index(face_.get(), character) != 0;
}

FontMetrics FontScaler::MetricsAt(int32_t text_size) const {
  const auto scaled = [&](FT_Pos units) {
    return static_cast<float>(units * text_size) / static_cast<float>(face_->units_per_EM);
  };
  return {.top = -scaled(face_->bbox.yMax),
          .ascent = -scaled(face_->ascender),
          .descent = -scaled(face_->descender),
          .bottom = -scaled(face_->bbox.yMin),
          .leading = scaled(std::max(face_->height - (face_->ascender - face_->descender), 0))};
}

bool FontScaler::UseSize(int32_t text_size) {
  const auto kept = std::find_if(sizes_.begin(), sizes_.end(), [&](const SetUpSize& size) {
    return size.size && size.text_size == text_size;
  });
  // Else the one used longest ago, or one never used, is set up afresh.
  SetUpSize& use = kept != sizes_.end()
                       ? *kept
                       : *std::min_element(sizes_.begin(), sizes_.end(),
                                           [](const SetUpSize& a, const SetUpSize& b) {
                                             return a.last_use < b.last_use;
                                           });
  use.last_use = ++uses_;
  if (!use.size) {
    FT_Size size = nullptr;
    if (FT_New_Size(face_.get(), &size) != 0) return false;
    use.size.reset(size);
  }
  if (FT_Activate_Size(use.size.get()) != 0) return false;
  if (use.text_size == text_size) return true;
  use.text_size = FT_Set_Pixel_Sizes(face_.get(), 0, text_size) == 0 ? text_size : 0;
  return use.text_size != 0;
}

Glyph FontScaler::Render(char32_t character, int32_t text_size) {
  if (!UseSize(text_size) || FT_Load_Char(face_.get(), character, FT_LOAD_RENDER) != 0) return {};
  const FT_GlyphSlotRec& slot = *face_->glyph;
  return {.advance = slot.advance.x * (kFixedOne / kSubpixels),
          .left_delta = static_cast<int32_t>(slot.lsb_delta),
          .right_delta = static_cast<int32_t>(slot.rsb_delta),
          .image = ImageOf(slot)};
}

}  // namespace vorn::graphics
