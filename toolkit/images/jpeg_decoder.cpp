#include "toolkit/images/jpeg_decoder.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "toolkit/images/jpeg_segments.h"

namespace vorn::toolkit {

using graphics::BltImage;

namespace jpeg {
namespace {

using Block = std::array<int16_t, kBlockSize>;

constexpr unsigned kFractionBits = 14;  // Of every factor below.
constexpr int64_t kHalf = int64_t{1} << (kFractionBits - 1);
constexpr int kLumaBias = 128;
constexpr uint8_t kEndOfBlock = 0;
constexpr unsigned kLongestValue = 15;       // In bits.
constexpr unsigned kFewestBitsPerBlock = 2;  // A DC code and an end-of-block code.

// Where the n-th coefficient of the file lies in its block.
constexpr std::array<uint8_t, kBlockSize> kZigzag = [] {
  std::array<uint8_t, kBlockSize> order{};
  size_t next = 0;
  for (unsigned diagonal = 0; diagonal < 2 * kBlockSide - 1; ++diagonal) {
    for (unsigned step = 0; step <= diagonal; ++step) {
      const unsigned row = diagonal % 2 != 0 ? step : diagonal - step;
      const unsigned column = diagonal - row;
      if (row < kBlockSide && column < kBlockSide) {
        order[next++] = static_cast<uint8_t>(row * kBlockSide + column);
      }
    }
  }
  return order;
}();

// The entropy-coded data. Past its end it gives zeros and remembers that it did.
class BitReader {
 public:
  explicit BitReader(ByteSpan data) : in_(data) {}

  bool ran_out() const { return ran_out_; }

  unsigned Bit() {
    if (bits_left_ == 0) Refill();
    return (byte_ >> --bits_left_) & 1U;
  }

  // A value of that many bits, of which the lower half stands for the negative numbers.
  int Value(unsigned size) {
    int value = 0;
    for (unsigned i = 0; i < size; ++i) value = value << 1 | static_cast<int>(Bit());
    const int range = 1 << size;
    return value < range / 2 ? value - (range - 1) : value;
  }

  Result<uint8_t> Symbol(const HuffmanTable& table) {
    size_t rank = 0;  // Of the code read so far, among the codes of its length.
    size_t shorter_codes = 0;
    for (const uint8_t count : table.counts) {
      rank = rank << 1 | Bit();
      if (rank < count) return table.symbols[shorter_codes + rank];
      rank -= count;
      shorter_codes += count;
    }
    return EFI_UNSUPPORTED;
  }

  // Fill bytes of 0xFF may come before it.
  bool SkipRestartMarker() {
    using Pair = std::array<uint8_t, 2>;
    ByteReader ahead = in_;
    while (ahead.Peek<Pair>().ValueOr({}) == Pair{kMarkerPrefix, kMarkerPrefix}) {
      IgnoreError(ahead.Skip(1));  // The peek above saw the byte, so skipping it cannot fail.
    }
    const auto next = ahead.Read<Pair>();
    if (!next || (*next)[0] != kMarkerPrefix || !IsRestart((*next)[1])) return false;
    in_ = ahead;
    bits_left_ = 0;
    return true;
  }

 private:
  uint8_t Byte() {
    ran_out_ |= in_.AtEnd();
    return in_.Read<uint8_t>().ValueOr(0);
  }

  void Refill() {
    byte_ = Byte();
    if (byte_ == kMarkerPrefix && Byte() != kStuffing) byte_ = Byte();
    bits_left_ = 8;
  }

  ByteReader in_;
  uint8_t byte_ = 0;
  unsigned bits_left_ = 0;
  bool ran_out_ = false;
};

// Transforms the eight samples that lie `stride` apart from `first` on.
inline void InverseDct8(Block& block, size_t first, size_t stride) {
  // kHalfSecantN is 1 / (2 cos(N pi / 16)).
  constexpr int kHalfSecant1 = 8352, kHalfSecant2 = 8867, kHalfSecant3 = 9852;
  constexpr int kHalfSecant4 = 11585, kHalfSecant5 = 14745, kHalfSecant6 = 21407;
  constexpr int kHalfSecant7 = 41990;
  // Each step rounds to nearest; truncating would pull every sample down.
  const auto times = [](int64_t value, int factor) {
    return (value * factor + kHalf) >> kFractionBits;
  };
  const auto x = [&](size_t i) -> int64_t { return block[first + i * stride]; };

  const int64_t dc = times(x(0), kHalfSecant4);
  const int64_t middle = times(x(4), kHalfSecant4);
  const int64_t even_sum = times(x(2) + x(6), kHalfSecant4);
  const int64_t even_outer = times(x(2) + even_sum, kHalfSecant2);
  const int64_t even_inner = times(x(2) - even_sum, kHalfSecant6);
  const int64_t even[] = {dc + middle + even_outer, dc - middle + even_inner,
                          dc - middle - even_inner, dc + middle - even_outer};

  const int64_t odd_sum = times(x(1) + x(3) + x(5) + x(7), kHalfSecant4);
  const int64_t odd_middle = times(x(3) + x(5), kHalfSecant4);
  const int64_t odd_outer = times(x(1) + x(3) + odd_sum, kHalfSecant2);
  const int64_t odd_inner = times(x(1) + x(3) - odd_sum, kHalfSecant6);
  const int64_t odd[] = {times(x(1) + odd_middle + odd_outer, kHalfSecant1),
                         times(x(1) - odd_middle + odd_inner, kHalfSecant3),
                         times(x(1) - odd_middle - odd_inner, kHalfSecant5),
                         times(x(1) + odd_middle - odd_outer, kHalfSecant7)};

  // Halves go to the even neighbour: always up, or always down, would shift the samples too.
  const auto half = [](int64_t value) {
    return static_cast<int16_t>((value + ((value >> 1) & 1)) >> 1);
  };
  for (size_t i = 0; i < kBlockSide / 2; ++i) {
    block[first + i * stride] = half(even[i] + odd[i]);
    block[first + (kBlockSide - 1 - i) * stride] = half(even[i] - odd[i]);
  }
}

BltImage::Pixel ToPixel(int y, int cb, int cr) {
  constexpr int kCrToRed = 23400, kCbToGreen = 5638, kCrToGreen = 11700, kCbToBlue = 28190;
  constexpr unsigned kEighth = 3;
  const auto channel = [y](int chroma) {
    return static_cast<uint8_t>(
        std::clamp(y + static_cast<int>((chroma + kHalf) >> kFractionBits), 0, 255));
  };
  return {.Blue = channel(((cb * kCbToGreen + (1 << (kEighth - 1))) >> kEighth) + cb * kCbToBlue),
          .Green = channel(-cb * kCbToGreen - cr * kCrToGreen),
          .Red = channel(cr * kCrToRed),
          .Reserved = 0};
}

class ScanDecoder {
 public:
  explicit ScanDecoder(const Scan& scan)
      : scan_(scan), bits_(scan.data), unit_side_(scan.luma_blocks_across * kBlockSide) {}

  Result<BltImage> Run() {
    if (!IsPlausible()) return EFI_UNSUPPORTED;
    BltImage image = TRY(BltImage::Allocate(scan_.width, scan_.height));
    size_t units_done = 0;
    for (uint32_t top = 0; top < scan_.height; top += unit_side_) {
      for (uint32_t left = 0; left < scan_.width; left += unit_side_) {
        TRY(DecodeUnit());
        DrawUnit(image, left, top);
        ++units_done;
        if (scan_.restart_interval != 0 && units_done % scan_.restart_interval == 0 &&
            bits_.SkipRestartMarker()) {
          predictors_ = {};
        }
      }
    }
    return image;
  }

 private:
  enum Component { kY, kCb, kCr };

  size_t luma_block_count() const {
    return size_t{scan_.luma_blocks_across} * scan_.luma_blocks_across;
  }

  // A few bytes must not be able to claim gigabytes.
  bool IsPlausible() const {
    const uint64_t units = uint64_t{AlignUp(scan_.width, unit_side_) / unit_side_} *
                           (AlignUp(scan_.height, unit_side_) / unit_side_);
    return units * (luma_block_count() + 2) * kFewestBitsPerBlock <= scan_.data.size() * 8;
  }

  EFI_STATUS DecodeUnit() {
    for (size_t i = 0; i < luma_block_count(); ++i) TRY(DecodeBlock(kY, luma_[i]));
    TRY(DecodeBlock(kCb, cb_));
    TRY(DecodeBlock(kCr, cr_));
    return bits_.ran_out() ? EFI_UNSUPPORTED : EFI_SUCCESS;
  }

  EFI_STATUS DecodeBlock(Component component, Block& block) {
    const ComponentTables& tables = scan_.components[component];
    block = {};
    const auto store = [&](size_t index, int value) {
      block[kZigzag[index]] = static_cast<int16_t>(value * tables.quantization[index]);
    };

    const uint8_t dc_size = TRY(bits_.Symbol(tables.dc));
    if (dc_size > kLongestValue) return EFI_UNSUPPORTED;
    int16_t& predictor = predictors_[component];
    predictor = static_cast<int16_t>(predictor + bits_.Value(dc_size));
    store(0, predictor);

    for (size_t index = 1; index < kBlockSize; ++index) {
      const uint8_t zeros_and_size = TRY(bits_.Symbol(tables.ac));
      if (zeros_and_size == kEndOfBlock) break;
      index += zeros_and_size >> 4;
      if (index >= kBlockSize) return EFI_UNSUPPORTED;
      store(index, bits_.Value(zeros_and_size & 0x0F));
    }

    for (size_t row = 0; row < kBlockSide; ++row) InverseDct8(block, row * kBlockSide, 1);
    for (size_t column = 0; column < kBlockSide; ++column) InverseDct8(block, column, kBlockSide);
    return EFI_SUCCESS;
  }

  void DrawUnit(BltImage& image, uint32_t left, uint32_t top) const {
    const unsigned across = scan_.luma_blocks_across;
    const unsigned chroma_shift = across - 1;
    const uint32_t width = std::min(unit_side_, scan_.width - left);
    const uint32_t height = std::min(unit_side_, scan_.height - top);
    for (uint32_t y = 0; y < height; ++y) {
      const auto row = image.Row(top + y).subspan(left);
      for (uint32_t x = 0; x < width; ++x) {
        const Block& luma = luma_[y / kBlockSide * across + x / kBlockSide];
        const size_t chroma = (y >> chroma_shift) * kBlockSide + (x >> chroma_shift);
        row[x] = ToPixel(luma[y % kBlockSide * kBlockSide + x % kBlockSide] + kLumaBias,
                         cb_[chroma], cr_[chroma]);
      }
    }
  }

  const Scan& scan_;
  BitReader bits_;
  uint32_t unit_side_;  // In pixels.
  std::array<int16_t, kComponentCount> predictors_{};
  std::array<Block, 4> luma_{};
  Block cb_{};
  Block cr_{};
};

}  // namespace
}  // namespace jpeg

Result<BltImage> DecodeJpegToBlt(ByteSpan file, JpegRules rules) {
  const Result<jpeg::Scan> scan = jpeg::ReadSegments(file, rules);
  if (!scan) return EFI_UNSUPPORTED;
  return jpeg::ScanDecoder(*scan).Run();
}

}  // namespace vorn::toolkit
