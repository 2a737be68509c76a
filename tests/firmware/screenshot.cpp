/*
 * Encodes the display as a PNG file: the signature, a header chunk, one data chunk with all rows
 * compressed together, and the end chunk. The rows are gathered in memory first, as Deflate packs
 * its input in a single call.
 */
#include "tests/firmware/screenshot.h"

#include <fstream>
#include <string>

#include <zlib.h>

#include "platform/base/assert.h"

namespace vorn::test {
namespace {

using namespace std::string_literals;

// The lowest `size` bytes, the highest of them first.
std::string BigEndian(uint32_t value, int size = sizeof(uint32_t)) {
  // With size 3 the shifts are 16, 8 and 0, so 0x00112233 gives the bytes 11 22 33 and the top
  // byte is dropped.
  std::string bytes;
  while (size-- > 0) bytes += static_cast<char>(value >> 8 * size);
  return bytes;
}

const Bytef* BytesOf(const std::string& text) {
  return reinterpret_cast<const Bytef*>(text.data());
}

std::string Chunk(const char* type, const std::string& data) {
  // The checksum covers the type and the data, while the length counts the data alone.
  const std::string body = type + data;
  return BigEndian(data.size()) + body + BigEndian(crc32(0, BytesOf(body), body.size()));
}

std::string Deflate(const std::string& data) {
  z_stream stream{};
  VORN_ASSERT(deflateInit(&stream, Z_BEST_SPEED) == Z_OK);
  // deflateBound gives the worst case, so one call with Z_FINISH has room to reach the end of the
  // stream. The surplus is cut off afterwards.
  std::string packed(deflateBound(&stream, data.size()), '\0');
  stream.next_in = BytesOf(data);
  stream.avail_in = data.size();
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = packed.size();
  VORN_ASSERT(deflate(&stream, Z_FINISH) == Z_STREAM_END);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

}  // namespace

std::filesystem::path SaveScreenshot(const Display& display, std::string_view name) {
  constexpr char kUnfilteredRow = 0;
  constexpr int kChannels = 3;
  // The `s` suffix keeps the zero bytes; as a plain C string the text would end at the first of
  // them.
  const std::string eight_bit_rgb = "\x08\x02\0\0\0"s;

  std::string rows;
  for (uint32_t y = 0; y < display.height(); ++y) {
    // PNG wants a filter byte ahead of each row, so a row of 800 pixels takes 1 + 800 * 3 = 2401
    // bytes.
    rows += kUnfilteredRow;
    for (uint32_t x = 0; x < display.width(); ++x)
      rows += BigEndian(display.Pixel(x, y), kChannels);
  }

  // Resolving the link to the executable makes the folder independent of the working directory. An
  // existing picture of the same name is overwritten.
  const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  const auto path = folder / (std::string(name) + ".png");
  std::ofstream(path, std::ios::binary)
      << "\x89PNG\r\n\x1A\n"
      << Chunk("IHDR", BigEndian(display.width()) + BigEndian(display.height()) + eight_bit_rgb)
      << Chunk("IDAT", Deflate(rows)) << Chunk("IEND", "");
  return path;
}

}  // namespace vorn::test
