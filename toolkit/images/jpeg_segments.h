// What the segments in front of a JPEG file's pixel data say.
#pragma once

#include <array>

#include "toolkit/images/jpeg_decoder.h"

namespace vorn::toolkit::jpeg {

inline constexpr unsigned kBlockSide = 8;
inline constexpr unsigned kBlockSize = kBlockSide * kBlockSide;
inline constexpr unsigned kComponentCount = 3;  // Y, Cb, Cr.
inline constexpr unsigned kLongestCode = 16;
inline constexpr uint8_t kMarkerPrefix = 0xFF;

enum Marker : uint8_t {
  kStuffing = 0x00,
  kBaselineFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kStartOfImage = 0xD8,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kQuantizationTables = 0xDB,
  kRestartInterval = 0xDD,
  kFirstApplication = 0xE0,
  kLastExtension = 0xFE,
};

constexpr bool IsRestart(uint8_t marker) {
  return marker >= kFirstRestart && marker <= kLastRestart;
}

// The codes are canonical, so the number of each length is all there is to know about them.
struct HuffmanTable {
  std::array<uint8_t, kLongestCode> counts;
  ByteSpan symbols;  // As many as the counts add up to.
};

using QuantizationTable = std::array<uint8_t, kBlockSize>;  // In zigzag order.

struct ComponentTables {
  QuantizationTable quantization;
  HuffmanTable dc;
  HuffmanTable ac;
};

// Points into the file.
struct Scan {
  uint32_t width = 0;
  uint32_t height = 0;
  unsigned luma_blocks_across = 1;  // Of one coded unit, which is square.
  uint16_t restart_interval = 0;    // In units; 0 for none.
  std::array<ComponentTables, kComponentCount> components{};
  ByteSpan data;
};

Result<Scan> ReadSegments(ByteSpan file, JpegRules rules);

}  // namespace vorn::toolkit::jpeg
