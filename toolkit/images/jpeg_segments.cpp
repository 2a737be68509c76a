/*
 * Walks the marker segments of a JPEG file from the start of the image to the scan header and
 * gathers what decoding needs into a Scan. Run takes marker, length and body in turn; the frame
 * and the tables wait in members until ReadScanHeader ties them to the three components. So tables
 * may come in any order before the scan, a later definition replacing an earlier one, while the
 * frame must have been read by then. The returned symbols and data are views into the file, whose
 * bytes must outlive the Scan.
 */
#include "toolkit/images/jpeg_segments.h"

#include <algorithm>

#include "platform/base/byte_reader.h"

namespace vorn::toolkit::jpeg {
namespace {

constexpr uint8_t kSampleBits = 8;
constexpr uint8_t kOneByOne = 0x11;
constexpr uint8_t kTwoByTwo = 0x22;
using JfifName = std::array<uint8_t, 5>;
constexpr JfifName kJfifName = {'J', 'F', 'I', 'F', 0};

// Two four-bit fields.
struct Nibbles {
  uint8_t high() const { return both >> 4; }
  uint8_t low() const { return both & 0x0F; }

  uint8_t both;
};

// Read from the file as three raw bytes, so the order and width of the fields are the file's own
// layout.
struct FrameComponent {
  uint8_t id;
  uint8_t sampling;
  uint8_t quantization_table;
};

struct ScanComponent {
  uint8_t id;
  Nibbles dc_and_ac_table;
};

// A baseline file has one table of each sort for the luminance and one for the chrominance.
template <typename Table>
class TablePair {
 public:
  // A table with an id above 1 is dropped without an error.
  void Define(size_t id, const Table& table) {
    if (id < tables_.size()) tables_[id] = table;
  }

  Result<Table> Find(size_t id) const {
    // Both tables must be there even if the scan names only one: with table 0 alone, Find(0) is
    // refused too.
    if (id >= tables_.size() || !tables_[0] || !tables_[1]) return EFI_UNSUPPORTED;
    return *tables_[id];
  }

 private:
  std::array<std::optional<Table>, 2> tables_;
};

class SegmentReader {
 public:
  SegmentReader(ByteSpan file, JpegRules rules) : in_(file), rules_(rules) {}

  Result<Scan> Run() {
    // On the logo's rules the file begins with the marker itself.
    using Pair = std::array<uint8_t, 2>;
    // Peek leaves the two bytes in place, so NextMarker reads them again below.
    if (rules_ == JpegRules::kLogo && TRY(in_.Peek<Pair>()) != Pair{kMarkerPrefix, kStartOfImage}) {
      return EFI_UNSUPPORTED;
    }
    if (TRY(NextMarker()) != kStartOfImage) return EFI_UNSUPPORTED;
    for (;;) {
      const uint8_t marker = TRY(NextMarker());
      const uint16_t length = TRY(in_.ReadBigEndian<uint16_t>());
      // The length includes its own two bytes: 2 means an empty body, and a smaller value would
      // wrap round in the subtraction below.
      if (marker == kEndOfImage || length < sizeof(length)) return EFI_UNSUPPORTED;
      const ByteSpan body = TRY(in_.Take(length - sizeof(length)));
      if (marker == kStartOfScan) return ReadScanHeader(body);
      TRY(ReadSegment(marker, body));
    }
  }

 private:
  // Any number of 0xFF may fill the space before a marker.
  Result<uint8_t> NextMarker() {
    for (;;) {
      const bool has_prefix = TRY(in_.Read<uint8_t>()) == kMarkerPrefix;
      const uint8_t marker = TRY(in_.Peek<uint8_t>());
      // The second 0xFF was only peeked at, so the next pass takes it as the prefix: FF FF D8
      // gives D8.
      if (has_prefix && marker == kMarkerPrefix) continue;
      if (has_prefix && marker != kStuffing) return in_.Read<uint8_t>();
      if (rules_ == JpegRules::kLogo) return EFI_UNSUPPORTED;
      // The setup's rules pass over anything up to the next 0xFF.
      const ByteSpan rest = in_.Rest();
      // With FF 00 12 FF DB, the 00 and 12 are skipped here and the next pass returns DB. If no
      // 0xFF is left, everything is skipped and the next Read fails.
      TRY(in_.Skip(static_cast<size_t>(std::ranges::find(rest, kMarkerPrefix) - rest.begin())));
    }
  }

  EFI_STATUS ReadSegment(uint8_t marker, ByteReader body) {
    switch (marker) {
      case kBaselineFrame: return ReadFrameHeader(body);
      case kQuantizationTables: return ReadQuantizationTables(body);
      case kHuffmanTables: return ReadHuffmanTables(body);
      case kRestartInterval:
        if (rules_ == JpegRules::kJfif) return EFI_UNSUPPORTED;
        scan_.restart_interval = TRY(body.ReadBigEndian<uint16_t>());
        return EFI_SUCCESS;
      case kFirstApplication:
        // A body too short for the name does not match. An earlier match is kept when more
        // segments of this kind follow.
        is_jfif_ |= body.Peek<JfifName>().ValueOr({}) == kJfifName;
        return EFI_SUCCESS;
      default:
        // A progressive frame (0xC2) is not among these. The logo's rules refuse it here; the
        // setup's pass over it, and the scan is then refused for want of a size unless a baseline
        // frame gave one.
        const bool harmless =
            IsRestart(marker) || (marker >= kFirstApplication && marker <= kLastExtension);
        return harmless || rules_ == JpegRules::kJfif ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }
  }

  EFI_STATUS ReadFrameHeader(ByteReader body) {
    if (TRY(body.Read<uint8_t>()) != kSampleBits) return EFI_UNSUPPORTED;
    scan_.height = TRY(body.ReadBigEndian<uint16_t>());
    scan_.width = TRY(body.ReadBigEndian<uint16_t>());
    if (TRY(body.Read<uint8_t>()) != kComponentCount) return EFI_UNSUPPORTED;
    frame_ = TRY(body.Read<decltype(frame_)>());

    const auto& [y, cb, cr] = frame_;
    if (y.sampling != kOneByOne && y.sampling != kTwoByTwo) return EFI_UNSUPPORTED;
    if (cb.sampling != kOneByOne || cr.sampling != kOneByOne) return EFI_UNSUPPORTED;
    // 0x22 makes a unit of 16 by 16 pixels, with four luma blocks to one of each chroma; 0x11
    // makes one of 8 by 8.
    scan_.luma_blocks_across = y.sampling == kTwoByTwo ? 2 : 1;
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadQuantizationTables(ByteReader body) {
    while (!body.AtEnd()) {
      const auto precision_and_id = TRY(body.Read<Nibbles>());
      if (precision_and_id.high() == 0) {
        quantization_.Define(precision_and_id.low(), TRY(body.Read<QuantizationTable>()));
      } else {
        // Entries of 16 bits are stepped over, 128 bytes a table, to reach the next table in the
        // same segment.
        TRY(body.Skip(kBlockSize * sizeof(uint16_t)));
      }
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadHuffmanTables(ByteReader body) {
    while (!body.AtEnd()) {
      const auto class_and_id = TRY(body.Read<Nibbles>());
      HuffmanTable table{TRY(body.Read<decltype(table.counts)>()), {}};
      size_t symbol_count = 0;
      // Summed in a size_t because sixteen counts of up to 255 can reach 4080.
      for (const uint8_t count : table.counts) symbol_count += count;
      table.symbols = TRY(body.Take(symbol_count));
      if (class_and_id.high() == 0) dc_.Define(class_and_id.low(), table);
      if (class_and_id.high() == 1) ac_.Define(class_and_id.low(), table);
    }
    return EFI_SUCCESS;
  }

  Result<Scan> ReadScanHeader(ByteReader body) {
    if (scan_.width == 0 || scan_.height == 0) return EFI_UNSUPPORTED;
    if (rules_ == JpegRules::kJfif && !is_jfif_) return EFI_UNSUPPORTED;
    if (TRY(body.Read<uint8_t>()) != kComponentCount) return EFI_UNSUPPORTED;
    for (size_t i = 0; i < kComponentCount; ++i) {
      const Nibbles ids = TRY(body.Read<ScanComponent>()).dc_and_ac_table;
      ComponentTables& tables = scan_.components[i];
      tables.quantization = TRY(quantization_.Find(frame_[i].quantization_table));
      tables.dc = TRY(dc_.Find(ids.high()));
      tables.ac = TRY(ac_.Find(ids.low()));
    }
    // Run has already taken the scan header out of in_, so what remains begins with the coded
    // data.
    scan_.data = in_.Rest();
    return scan_;
  }

  ByteReader in_;
  JpegRules rules_;
  bool is_jfif_ = false;
  std::array<FrameComponent, kComponentCount> frame_{};
  TablePair<QuantizationTable> quantization_;
  TablePair<HuffmanTable> dc_;
  TablePair<HuffmanTable> ac_;
  Scan scan_;
};

}  // namespace

Result<Scan> ReadSegments(ByteSpan file, JpegRules rules) {
  return SegmentReader(file, rules).Run();
}

}  // namespace vorn::toolkit::jpeg
