#include "graphics/bmp_decoder.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

#include "graphics/image_decoder.h"
#include "platform/base/byte_reader.h"

namespace vorn::graphics {
namespace {

using BltPixel = BltImage::Pixel;

constexpr size_t kFileHeaderSize = offsetof(BmpHeader, info_size);
constexpr uint32_t kLongestSide = std::numeric_limits<int32_t>::max();  // Beyond lies top-down.
constexpr unsigned kDeepestIndexed = 8;
constexpr unsigned kChannelBits = 8;

// The information headers, by their sizes. The oldest has 16-bit sides and 3-byte colours; the
// others begin as the 40-byte one does. At 52 bytes and more they carry the colour masks, which
// a 40-byte header puts right after itself. The 64-byte one gives its compression codes other
// meanings, so that only 0 is shared.
constexpr uint32_t kCoreInfoSize = 12;
constexpr uint32_t kMasksInHeaderSize = 52;
constexpr uint32_t kOtherCodesInfoSize = 64;
constexpr uint32_t kInfoSizes[] = {
    kCoreInfoSize, BmpHeader::kInfoSize, kMasksInHeaderSize, 56, kOtherCodesInfoSize, 108, 124};

constexpr uint32_t kBitFields = 3;  // The compression code of pixels that masks take apart.

constexpr size_t kCoreColorSize = 3;  // Blue, green, red.

// The depths whose pixels are colour-table indexes or three bytes, without masks.
constexpr bool IsUnmaskedDepth(unsigned depth) {
  return depth == 1 || depth == 4 || depth == 8 || depth == 24;
}

struct [[gnu::packed]] CoreInfo {
  uint32_t info_size;
  uint16_t width;
  uint16_t height;
  uint16_t planes;
  uint16_t bits_per_pixel;
};

// One channel of a 16- or 32-bit pixel.
class Channel {
 public:
  // The mask's bits must be one run that lies within the pixel.
  static std::optional<Channel> Of(uint32_t mask, unsigned depth) {
    if (mask == 0 || (depth < 32 && mask >> depth != 0)) return std::nullopt;
    const unsigned shift = std::countr_zero(mask);
    if (!std::has_single_bit((uint64_t{mask} >> shift) + 1)) return std::nullopt;
    return Channel(shift, std::popcount(mask));
  }

  Channel() = default;

  // In eight bits: a shorter value is repeated into the lower bits, so that its top is 255.
  uint8_t Read(uint32_t pixel) const {
    const uint64_t value = pixel >> shift_ & ((uint64_t{1} << bits_) - 1);
    uint64_t wide = value;
    unsigned filled = bits_;
    for (; filled < kChannelBits; filled += bits_) wide = wide << bits_ | value;
    return static_cast<uint8_t>(wide >> (filled - kChannelBits));
  }

 private:
  Channel(unsigned shift, unsigned bits) : shift_(shift), bits_(bits) {}

  unsigned shift_ = 0;
  unsigned bits_ = kChannelBits;
};

struct Masks {
  uint32_t red, green, blue;
};
constexpr Masks kFiveBitMasks = {0x7C00, 0x03E0, 0x001F};  // 16-bit pixels without masks.

// What the headers say, whichever their size.
struct Layout {
  uint32_t width = 0;
  uint32_t height = 0;
  unsigned depth = 0;
  uint32_t pixel_offset = 0;
  size_t color_table_offset = 0;
  size_t color_size = sizeof(BltPixel);
  std::array<Channel, 3> channels{};  // Red, green and blue.

  uint64_t RowSize() const { return AlignUp(uint64_t{width} * depth, 32) / 8; }
};

Result<Layout> ReadCoreLayout(ByteReader in, uint32_t pixel_offset) {
  const auto info = TRY(in.ReadAt<CoreInfo>(kFileHeaderSize));
  if (!IsUnmaskedDepth(info.bits_per_pixel)) return EFI_UNSUPPORTED;
  return Layout{.width = info.width,
                .height = info.height,
                .depth = info.bits_per_pixel,
                .pixel_offset = pixel_offset,
                .color_table_offset = kFileHeaderSize + kCoreInfoSize,
                .color_size = kCoreColorSize};
}

Result<std::array<Channel, 3>> ReadChannels(ByteReader in, const BmpHeader& header) {
  const unsigned depth = header.bits_per_pixel;
  Masks masks = kFiveBitMasks;
  if (header.compression == kBitFields) {
    masks = TRY(in.ReadAt<Masks>(sizeof(BmpHeader)));
  } else if (depth == 32) {
    masks = {0xFF0000, 0x00FF00, 0x0000FF};
  }
  const auto red = Channel::Of(masks.red, depth);
  const auto green = Channel::Of(masks.green, depth);
  const auto blue = Channel::Of(masks.blue, depth);
  if (!red || !green || !blue) return EFI_UNSUPPORTED;
  return std::array{*red, *green, *blue};
}

Result<Layout> ReadLayout(ByteReader in) {
  if (TRY(in.ReadAt<uint16_t>(offsetof(BmpHeader, signature))) != BmpHeader::kSignature) {
    return EFI_UNSUPPORTED;
  }
  const auto info_size = TRY(in.ReadAt<uint32_t>(offsetof(BmpHeader, info_size)));
  if (std::ranges::find(kInfoSizes, info_size) == std::end(kInfoSizes)) return EFI_UNSUPPORTED;
  const auto pixel_offset = TRY(in.ReadAt<uint32_t>(offsetof(BmpHeader, pixel_offset)));
  if (info_size == kCoreInfoSize) return ReadCoreLayout(in, pixel_offset);

  const auto header = TRY(in.ReadAt<BmpHeader>(0));
  const unsigned depth = header.bits_per_pixel;
  const bool masked = depth == 16 || depth == 32;
  const bool known_compression =
      header.compression == BmpHeader::kUncompressed ||
      (header.compression == kBitFields && masked && info_size != kOtherCodesInfoSize);
  if (!known_compression || (!masked && !IsUnmaskedDepth(depth)) || header.width > kLongestSide ||
      header.height > kLongestSide) {
    return EFI_UNSUPPORTED;
  }
  Layout layout{.width = header.width,
                .height = header.height,
                .depth = depth,
                .pixel_offset = pixel_offset,
                .color_table_offset = kFileHeaderSize + info_size};
  if (masked) layout.channels = TRY(ReadChannels(in, header));
  return layout;
}

// As many colours as the depth can name and as lie between the headers and the pixels.
Result<std::vector<BltPixel>> ReadColorTable(ByteReader in, const Layout& layout) {
  if (layout.depth > kDeepestIndexed || layout.pixel_offset < layout.color_table_offset) {
    return std::vector<BltPixel>();
  }
  const size_t room = (layout.pixel_offset - layout.color_table_offset) / layout.color_size;
  const size_t count = std::min(room, size_t{1} << layout.depth);
  ByteReader table = TRY(in.Slice(layout.color_table_offset, count * layout.color_size));
  std::vector<BltPixel> colors(count);
  for (BltPixel& color : colors) {
    const ByteSpan entry = TRY(table.Take(layout.color_size));
    color = {entry[0], entry[1], entry[2], 0};
  }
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

void DecodeMaskedRow(ByteSpan row, const Layout& layout, std::span<BltPixel> out) {
  const size_t size = layout.depth / 8;
  const auto& [red, green, blue] = layout.channels;
  for (size_t x = 0; x < out.size(); ++x) {
    uint32_t pixel = 0;
    for (size_t i = 0; i < size; ++i) pixel |= uint32_t{row[x * size + i]} << (8 * i);
    out[x] = {blue.Read(pixel), green.Read(pixel), red.Read(pixel), 0};
  }
}

void DecodeTrueColorRow(ByteSpan row, std::span<BltPixel> out) {
  constexpr size_t kSize = 3;
  for (size_t x = 0; x < out.size(); ++x) {
    out[x] = {row[x * kSize], row[x * kSize + 1], row[x * kSize + 2], 0};
  }
}

Result<BltImage> Decode(ByteReader in) {
  const Layout layout = TRY(ReadLayout(in));
  if (layout.width == 0 || layout.height == 0) {
    return BltImage::Allocate(layout.width, layout.height);
  }
  const auto colors = TRY(ReadColorTable(in, layout));

  // Nothing is allocated for pixels that the file does not have. The last row may lack its padding.
  const unsigned depth = layout.depth;
  const uint64_t row_data_size = AlignUp(uint64_t{layout.width} * depth, 8) / 8;
  const ByteReader rows =
      TRY(in.Slice(layout.pixel_offset, layout.RowSize() * (layout.height - 1) + row_data_size));

  BltImage image = TRY(BltImage::Allocate(layout.width, layout.height));
  for (uint32_t i = 0; i < layout.height; ++i) {
    const ByteSpan row = TRY(rows.Slice(i * layout.RowSize(), row_data_size));
    const std::span<BltPixel> out = image.Row(layout.height - 1 - i);
    if (depth <= kDeepestIndexed) {
      TRY(DecodeIndexedRow(row, depth, colors, out));
    } else if (depth == 24) {
      DecodeTrueColorRow(row, out);
    } else {
      DecodeMaskedRow(row, layout, out);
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
