/*
 * Builds a PNG file in memory, chunk by chunk. The chunks are written with an empty checksum, and
 * a single walk over the finished bytes then fills in all of them; callers can run the same walk
 * over a file whose bytes they have changed. A bitmap is first turned into RGBA scanlines and then
 * takes the same path as a described file, whose scanlines are packed just as they are given.
 */
#include "tests/graphics/support/png_writer.h"

#include <cstring>
#include <string_view>

#include <zlib.h>

#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"

namespace vorn::test {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
constexpr size_t kChunkTypeSize = 4;
constexpr uint8_t kNoFilter = 0;

Bytes Deflate(ByteSpan data) {
  z_stream stream{.next_in = data.data(), .avail_in = static_cast<uInt>(data.size())};
  VORN_ASSERT(deflateInit(&stream, Z_BEST_SPEED) == Z_OK);
  // Asked for after deflateInit, as the bound depends on the stream's settings. With that much
  // room one Z_FINISH call ends the stream.
  Bytes packed(deflateBound(&stream, data.size()));
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  VORN_ASSERT(deflate(&stream, Z_FINISH) == Z_STREAM_END);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

void WriteChunk(ByteWriter& out, std::string_view type, ByteSpan data) {
  out.WriteBigEndian(static_cast<uint32_t>(data.size()));
  out.Write(type);
  out.Write(data);
  out.Write(uint32_t{0});  // The checksum is filled in at the end.
}

EFI_STATUS MendChunk(ByteReader& in, MutableByteSpan file) {
  const size_t size = TRY(in.ReadBigEndian<uint32_t>());
  const ByteSpan covered = TRY(in.Take(kChunkTypeSize + size));
  // PNG stores checksums big-endian, over the chunk's type and data but not its size.
  const uint32_t checksum = __builtin_bswap32(crc32_z(0, covered.data(), covered.size()));
  // Comes before the write, so that a file cut off within the checksum fails here and nothing is
  // written past its end. For the header chunk the position is now 33, and the checksum goes to
  // bytes 29 to 32.
  TRY(in.Skip(sizeof(checksum)));
  std::memcpy(&file[in.position() - sizeof(checksum)], &checksum, sizeof(checksum));
  return EFI_SUCCESS;
}

}  // namespace

void MendPngChecksums(MutableByteSpan file) {
  ByteReader in(file);
  // Every mended chunk moves the reader on by at least 12 bytes, so the loop ends, at the latest
  // when no further size can be read.
  EFI_STATUS status = in.Skip(kSignature.size());
  while (!IsError(status)) status = MendChunk(in, file);
}

Bytes EncodePng(const PngFile& file) {
  ByteWriter header;
  header.WriteBigEndian(file.width);
  header.WriteBigEndian(file.height);
  header.Write(Bytes{file.bit_depth, ToUnderlying(file.colors), 0, 0, file.interlaced});

  ByteWriter out;
  out.Write(kSignature);
  WriteChunk(out, "IHDR", header.bytes());
  // The order matters: a decoder needs the palette before its transparency, and both before the
  // image data.
  if (!file.palette.empty()) WriteChunk(out, "PLTE", file.palette);
  if (!file.transparency.empty()) WriteChunk(out, "tRNS", file.transparency);
  WriteChunk(out, "IDAT", Deflate(file.scanlines));
  WriteChunk(out, "IEND", {});
  Bytes encoded = ToBytes(out.bytes());
  MendPngChecksums(encoded);
  return encoded;
}

Bytes EncodePng(const graphics::Bitmap& bitmap) {
  using namespace graphics;
  PngFile file{.width = uint32_t(bitmap.width()), .height = uint32_t(bitmap.height())};
  for (int32_t y = 0; y < bitmap.height(); ++y) {
    file.scanlines.push_back(kNoFilter);
    for (const Pixel pixel : bitmap.Row(y)) {
      // PNG holds colors not multiplied by alpha: 0x40404040 is written as 255, 255, 255, 64. An
      // opaque bitmap gets full alpha whatever its alpha bits hold.
      const Color color = bitmap.opaque() ? pixel | kBlack : Unpremultiply(pixel);
      for (const auto channel : {RedOf, GreenOf, BlueOf, AlphaOf}) {
        file.scanlines.push_back(channel(color));
      }
    }
  }
  return EncodePng(file);
}

}  // namespace vorn::test
