#include "toolkit/images/decoder_factory.h"

#include "toolkit/images/jpeg_segments.h"

namespace vorn::toolkit {
namespace {

constexpr uint8_t kJpegSignature[] = {jpeg::kMarkerPrefix, jpeg::kStartOfImage,
                                      jpeg::kMarkerPrefix};

class CJpegDecoder final : public graphics::ImageDecoder {
 public:
  graphics::ImageFormat Format() const override { return graphics::ImageFormat::kJpeg; }

  Result<graphics::Bitmap> Decode(graphics::Stream& stream) override {
    const uefi::Buffer file = TRY(stream.ReadAll());
    return TRY(DecodeJpegToBlt(file, JpegRules::kJfif)).ToBitmap();
  }
};

}  // namespace

std::unique_ptr<graphics::ImageDecoder> CreateImageDecoder(graphics::Stream& stream) {
  if (auto registered = graphics::FindRegisteredDecoder(stream)) return registered;
  if (stream.StartsWith(kJpegSignature)) return std::make_unique<CJpegDecoder>();
  return graphics::MakeBmpDecoder();
}

}  // namespace vorn::toolkit
