#include "update/pages/screenshot_file.h"

#include <cstring>

#include "platform/base/format.h"
#include "utilities/usb_files.h"

namespace vorn::update {
namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint16_t kPlanes = 1;
constexpr uint16_t kBitsPerPixel = 32;
constexpr uint16_t kFirstYear = 2000;
constexpr size_t kMaxNameLength = 99;

struct [[gnu::packed]] ScreenshotBmpHeader {
  char magic[2] = {'B', 'M'};
  uint32_t file_size = 0;
  uint16_t reserved[2] = {};
  uint32_t pixel_offset = kBmpHeaderSize;
  uint32_t info_size = kInfoHeaderSize;
  int32_t width = 0;
  int32_t height = 0;  // Positive: the rows are stored bottom-up.
  uint16_t planes = kPlanes;
  uint16_t bits_per_pixel = kBitsPerPixel;
  uint32_t compression = 0;
  uint32_t image_size = 0;
  uint32_t unused[4] = {};
};
static_assert(sizeof(ScreenshotBmpHeader) == kBmpHeaderSize);

}  // namespace

Bytes EncodeScreenshotBmp(const graphics::Bitmap& screen) {
  const size_t image_size = screen.pixels().size_bytes();
  ScreenshotBmpHeader header;
  header.file_size = static_cast<uint32_t>(image_size + kBmpHeaderSize);
  header.width = screen.width();
  header.height = screen.height();
  header.image_size = static_cast<uint32_t>(image_size);

  Bytes file(kBmpHeaderSize + image_size);
  std::memcpy(file.data(), &header, sizeof(header));
  uint8_t* out = file.data() + kBmpHeaderSize;
  for (int32_t y = screen.height() - 1; y >= 0; --y) {
    const std::span<const graphics::Pixel> row = screen.Row(y);
    std::memcpy(out, row.data(), row.size_bytes());
    out += row.size_bytes();
  }
  return file;
}

EFI_STATUS WriteScreenshotBmp(uefi::File& file, const graphics::Bitmap& screen) {
  const Bytes bmp = EncodeScreenshotBmp(screen);
  const Result<size_t> written = utilities::WriteWholeFile(file, bmp);
  if (!written) return written.status();
  return *written == bmp.size() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

std::u16string ScreenshotFileName(std::u16string_view volume, const EFI_TIME& time) {
  return WideSNPrint(kMaxNameLength + 1, u"%s%02d%02d%02d%02d%02d%02d.BMP", volume,
                     time.Year - kFirstYear, time.Month, time.Day, time.Hour, time.Minute,
                     time.Second);
}

}  // namespace vorn::update
