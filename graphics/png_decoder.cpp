#include <png.h>

#include "graphics/image_decoder.h"
#include "platform/base/scope.h"

namespace vorn::graphics {
namespace {

// No file holds more pixels for each of its bytes: eight to a byte, deflated 1032 to 1.
constexpr uint64_t kMostPixelsPerByte = 8 * 1032;

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnRead(png_structp png, png_bytep data, size_t size) {
  if (static_cast<Stream*>(png_get_io_ptr(png))->Read({data, size}) != size) OnError(png, nullptr);
}

// libpng reports errors by a jump, which would skip destructors: so the steps own nothing.
template <typename Step>
[[gnu::noinline]] EFI_STATUS Guarded(png_structp png, const Step& step) {
  if (setjmp(png_jmpbuf(png)) != 0) return EFI_UNSUPPORTED;
  step();
  return EFI_SUCCESS;
}

void ReadPixels(png_structp png, png_infop info, Bitmap& bitmap) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, kOpaqueAlpha, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != bitmap.row_bytes()) OnError(png, nullptr);
  for (int pass = 0; pass < passes; ++pass) {
    for (int32_t y = 0; y < bitmap.height(); ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(bitmap.Row(y).data()), nullptr);
    }
  }
}

void PremultiplyAll(Bitmap& bitmap) {
  bool opaque = true;
  for (Pixel& pixel : bitmap.pixels()) {
    if (AlphaOf(pixel) == kOpaqueAlpha) continue;
    pixel = Premultiply(pixel);
    opaque = false;
  }
  bitmap.set_opaque(opaque);
}

class PngDecoder final : public ImageDecoder {
 public:
  ImageFormat Format() const override { return ImageFormat::kPng; }

  Result<Bitmap> Decode(Stream& stream) override {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    const ScopeExit destroy([&] { png_destroy_read_struct(&png, &info, nullptr); });
    if (!info) return EFI_OUT_OF_RESOURCES;

    png_set_read_fn(png, &stream, OnRead);
    TRY(Guarded(png, [&] { png_read_info(png, info); }));
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    if (uint64_t{width} * height > stream.Length() * kMostPixelsPerByte) return EFI_UNSUPPORTED;

    Bitmap bitmap = TRY(Bitmap::Allocate(width, height));
    TRY(Guarded(png, [&] { ReadPixels(png, info, bitmap); }));
    PremultiplyAll(bitmap);
    return bitmap;
  }
};

}  // namespace

std::unique_ptr<ImageDecoder> MakePngDecoder() { return std::make_unique<PngDecoder>(); }

}  // namespace vorn::graphics
