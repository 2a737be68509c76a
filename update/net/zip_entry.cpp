#include "update/net/zip_entry.h"

#include <zlib.h>

#include "platform/base/byte_reader.h"
#include "platform/base/scope.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

struct [[gnu::packed]] ZipLocalHeader {
  uint32_t signature;
  uint16_t version_needed;
  uint16_t flags;
  uint16_t method;
  uint32_t modified;
  uint32_t crc32;
  uint32_t compressed_size;
  uint32_t uncompressed_size;
  uint16_t name_length;
  uint16_t extra_length;
};
static_assert(sizeof(ZipLocalHeader) == 30);

constexpr int kRawDeflateWindow = -15;  // A negative window asks zlib for headerless DEFLATE.
// DEFLATE cannot expand a byte into more than this many: a longer stated size is a lie, and is
// refused before its buffer is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// The inflater, ended whichever way the decoding ends.
class RawInflater : Pinned {
 public:
  RawInflater() { ready_ = inflateInit2(&stream_, kRawDeflateWindow) == Z_OK; }
  ~RawInflater() {
    if (ready_) inflateEnd(&stream_);
  }

  // Whether the input decodes to exactly the output's size and ends there.
  bool DecodeExactly(ByteSpan input, MutableByteSpan output) {
    if (!ready_) return false;
    stream_.next_in = input.data();
    stream_.avail_in = static_cast<uInt>(input.size());
    stream_.next_out = output.data();
    stream_.avail_out = static_cast<uInt>(output.size());
    const int result = inflate(&stream_, Z_FINISH);
    return result == Z_STREAM_END && stream_.avail_out == 0;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

Result<ZipEntry> Unzip_ROM(ByteSpan archive) {
  DebugPrint("Unzip ROM ");
  ByteReader in(archive);
  const auto header = in.Read<ZipLocalHeader>();
  if (!header || header->name_length == 0 || header->name_length > kMaxEntryNameLength ||
      header->uncompressed_size == 0 || header->uncompressed_size > kMaxEntrySize) {
    return EFI_CRC_ERROR;
  }
  const auto name = in.Take(header->name_length);
  if (!name || IsError(in.Skip(header->extra_length))) return EFI_CRC_ERROR;
  const auto compressed = in.Take(header->compressed_size);
  if (!compressed || uint64_t{header->uncompressed_size} > compressed->size() * kMaxDeflateRatio)
    return EFI_CRC_ERROR;

  ZipEntry entry{.name = std::u16string(name->begin(), name->end()), .data = {}};
  DebugPrint(" read Zip File C8outFileName = %s", entry.name);
  entry.data = TRY(uefi::Buffer::Allocate(header->uncompressed_size));
  if (!RawInflater().DecodeExactly(*compressed, {entry.data.data(), entry.data.size()})) {
    DebugPrint("File Unzip fail: the data does not decode to its stated size");
    return EFI_CRC_ERROR;
  }
  const auto computed = static_cast<uint32_t>(
      crc32(crc32(0, nullptr, 0), entry.data.data(), static_cast<uInt>(entry.data.size())));
  if (computed != header->crc32) {
    DebugPrint("Check CRC32 error: %x != %x", header->crc32, computed);
    return EFI_CRC_ERROR;
  }
  DebugPrint("Check CRC32 ok!!");
  return entry;
}

std::optional<std::u16string> CopyNameFor(std::u16string_view entry_name) {
  const size_t separator = entry_name.find_last_of(u"/\\:");
  const std::u16string_view name =
      separator == std::u16string_view::npos ? entry_name : entry_name.substr(separator + 1);
  if (name.empty() || name == u"." || name == u"..") return std::nullopt;
  if (std::ranges::any_of(name, [](char16_t c) { return c < u' '; })) return std::nullopt;
  return u"\\" + std::u16string(name);
}

}  // namespace vorn::net
