#include "graphics/bmp_decoder.h"

#include <algorithm>
#include <limits>

#include "graphics/image_decoder.h"
#include "platform/base/byte_reader.h"

namespace vorn::graphics {
namespace {

using BltPixel = BltImage::Pixel;

constexpr unsigned kDeepestIndexed = 8;
constexpr uint32_t kLongestSide = std::numeric_limits<int32_t>::max();  // Beyond lies top-down.

bool IsSupported(const BmpHeader& header) {
  const unsigned depth = header.bits_per_pixel;
  return header.signature == BmpHeader::kSignature &&
         header.compression == BmpHeader::kUncompressed && header.width <= kLongestSide &&
         header.height <= kLongestSide &&
         (depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32);
}

// As many colours as the depth can name and as lie between the header and the pixels.
Result<std::vector<BltPixel>> ReadColorTable(ByteReader& in, const BmpHeader& header) {
  if (header.bits_per_pixel > kDeepestIndexed || header.pixel_offset < sizeof(header)) {
    return std::vector<BltPixel>();
  }
  const size_t room = (header.pixel_offset - sizeof(header)) / sizeof(BltPixel);
  auto colors = TRY(in.ReadArray<BltPixel>(std::min(room, size_t{1} << header.bits_per_pixel)));
  for (BltPixel& color : colors) color.Reserved = 0;
  return colors;
}

EFI_STATUS DecodeIndexedRow(ByteSpan row, unsigned depth, std::span<const BltPixel> colors,
                            std::span<BltPixel> out) {
  for (size_t x = 0; x < out.size(); ++x) {
    const size_t bit = x * depth;
    const size_t index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1U << depth) - 1);
    if (index >= colors.size()) return EFI_UNSUPPORTED;
    out[x] = colors[index];
  }
  return EFI_SUCCESS;
}

void DecodeTrueColorRow(ByteSpan row, unsigned depth, std::span<BltPixel> out) {
  size_t at = 0;
  for (BltPixel& pixel : out) {
    pixel = {row[at], row[at + 1], row[at + 2], 0};
    at += depth / 8;
  }
}

Result<BltImage> Decode(ByteReader in) {
  const auto header = TRY(in.Read<BmpHeader>());
  if (!IsSupported(header)) return EFI_UNSUPPORTED;
  if (header.width == 0 || header.height == 0) {
    return BltImage::Allocate(header.width, header.height);
  }
  const auto colors = TRY(ReadColorTable(in, header));

  // Nothing is allocated for pixels that the file does not have. The last row may lack its padding.
  const unsigned depth = header.bits_per_pixel;
  const uint64_t row_data_size = AlignUp(uint64_t{header.width} * depth, 8) / 8;
  const ByteReader rows =
      TRY(in.Slice(header.pixel_offset, header.RowSize() * (header.height - 1) + row_data_size));

  BltImage image = TRY(BltImage::Allocate(header.width, header.height));
  for (uint32_t i = 0; i < header.height; ++i) {
    const ByteSpan row = TRY(rows.Slice(i * header.RowSize(), row_data_size));
    const std::span<BltPixel> out = image.Row(header.height - 1 - i);
    if (depth <= kDeepestIndexed) {
      TRY(DecodeIndexedRow(row, depth, colors, out));
    } else {
      DecodeTrueColorRow(row, depth, out);
    }
  }
  return image;
}

class BmpDecoder final : public ImageDecoder {
 public:
  ImageFormat Format() const override { return ImageFormat::kBmp; }

  Result<Bitmap> Decode(Stream& stream) override {
    const uefi::Buffer file = TRY(stream.ReadAll());
    return TRY(DecodeBmpToBlt(file)).ToBitmap();
  }
};

}  // namespace

std::unique_ptr<ImageDecoder> MakeBmpDecoder() { return std::make_unique<BmpDecoder>(); }

Result<BltImage> DecodeBmpToBlt(ByteSpan file) {
  Result<BltImage> image = Decode(file);
  if (image.status() == ByteReader::kTruncated) return EFI_UNSUPPORTED;
  return image;
}

}  // namespace vorn::graphics
