// Small BMP and JPEG files, put together from their parts.
#pragma once

#include <vector>

#include "graphics/bmp_decoder.h"
#include "platform/base/bytes.h"

namespace vorn::test {

inline void AppendTo(Bytes& file, ByteSpan more) {
  file.insert(file.end(), more.begin(), more.end());
}

// `rows` come padded and bottom first; `colors` are 0xRRGGBB.
inline Bytes BmpFile(uint32_t width, uint32_t height, uint16_t depth, const Bytes& rows,
                     const std::vector<uint32_t>& colors = {}) {
  graphics::BmpHeader header{.width = width, .height = height, .bits_per_pixel = depth};
  header.pixel_offset += AsBytes(colors).size();
  Bytes file = ToBytes(AsBytes(header));
  AppendTo(file, AsBytes(colors));
  AppendTo(file, rows);
  return file;
}

// The file's information header, of `old_size` bytes with what lies in it, becomes one of
// `new_size` bytes that says it has `info_size`: cut short, or padded with zeros.
inline Bytes ResizedInfoHeader(ByteSpan file, uint32_t old_size, uint32_t info_size,
                               uint32_t new_size) {
  constexpr size_t kFileHeaderSize = offsetof(graphics::BmpHeader, info_size);
  Bytes out = ToBytes(file.first(kFileHeaderSize + std::min(old_size, new_size)));
  out.resize(kFileHeaderSize + new_size);
  AppendTo(out, file.subspan(kFileHeaderSize + old_size));
  auto* header = reinterpret_cast<graphics::BmpHeader*>(out.data());
  header->file_size = static_cast<uint32_t>(out.size());
  header->pixel_offset = header->pixel_offset + new_size - old_size;
  header->info_size = info_size;
  return out;
}

struct JpegSegment {
  uint8_t marker;
  Bytes body;
};

// Every quantisation step is 8, so a block's DC value is its level. DC codes have four bits, which
// are their symbol. AC codes have three: 0 ends the block, 1 skips sixteen zeros, 2 to 4 have
// values.
struct JpegFile {
  static constexpr uint8_t kFrame = 0xC0, kHuffman = 0xC4, kScan = 0xDA, kQuantization = 0xDB;
  static constexpr uint8_t kRestartInterval = 0xDD, kJfif = 0xE0;

  // Mid grey all over.
  JpegFile(uint16_t width, uint16_t height, uint8_t luma_sampling = 0x11) : data(256) {
    Bytes quantization;
    Bytes huffman;
    for (const uint8_t id : {0, 1}) {
      quantization.push_back(id);
      quantization.insert(quantization.end(), 64, 8);
      AppendTo(huffman, Bytes{id, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      AppendTo(huffman, Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
      AppendTo(huffman, Bytes{uint8_t(0x10 + id), 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      AppendTo(huffman, Bytes{0x00, 0xF0, 0x01, 0x12, 0x37});
    }
    segments = {{kJfif, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}},
                {kQuantization, quantization},
                {kFrame,
                 {8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width), 3,
                  1, luma_sampling, 0, 2, 0x11, 1, 3, 0x11, 1}},
                {kHuffman, huffman},
                {kScan, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}}};
  }

  JpegSegment& Segment(uint8_t marker) {
    return *std::ranges::find(segments, marker, &JpegSegment::marker);
  }
  void Insert(const JpegSegment& segment) { segments.insert(segments.begin() + 1, segment); }

  Bytes Build() const {
    Bytes file = {0xFF, 0xD8};
    for (const auto& [marker, body] : segments) {
      const size_t length = body.size() + 2;
      AppendTo(file, Bytes{0xFF, marker, uint8_t(length >> 8), uint8_t(length)});
      AppendTo(file, body);
    }
    AppendTo(file, data);
    AppendTo(file, Bytes{0xFF, 0xD9});
    return file;
  }

  std::vector<JpegSegment> segments;
  Bytes data;
};

}  // namespace vorn::test
