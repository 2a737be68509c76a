#include "post/core/bgrt.h"

#include <algorithm>

#include "graphics/bmp_decoder.h"
#include "platform/base/byte_writer.h"
#include "platform/base/global.h"
#include "platform/uefi/acpi_tables.h"
#include "platform/uefi/protocol.h"

namespace vorn::post {
namespace {

// Platform modules put a logo of their own into the same buffer.
constexpr size_t kMinBmpBufferSize = 4 * kMiB;

void SetChecksum(BgrtTable& table) {
  table.Header.Checksum = static_cast<uint8_t>(table.Header.Checksum - ByteSum(AsBytes(table)));
}

}  // namespace

BootLogoTable& TheBootLogoTable() { return Global<BootLogoTable>(); }

Result<uefi::Buffer> CaptureLogoAsBmp(ScreenRect area) {
  graphics::BltImage image = TRY(CaptureScreenRect(area));
  graphics::BmpHeader header{
      .width = image.width(), .height = image.height(), .bits_per_pixel = 24};
  header.pixel_data_size = static_cast<uint32_t>(header.RowSize() * header.height);
  header.file_size = header.pixel_offset + header.pixel_data_size;

  auto file = TRY(uefi::Buffer::Allocate(std::max<size_t>(header.file_size, kMinBmpBufferSize)));
  TRY(WriteAt(file, 0, AsBytes(header)));
  for (uint32_t row = 0; row < header.height; ++row) {
    auto out = MutableByteSpan(file).subspan(header.pixel_offset + row * header.RowSize()).begin();
    for (const BltPixel& pixel : image.Row(header.height - 1 - row)) {
      for (const uint8_t channel : {pixel.Blue, pixel.Green, pixel.Red}) *out++ = channel;
    }
  }
  return file;
}

BgrtTable BuildBgrtTable(const void* bmp, uint32_t x, uint32_t y) {
  BgrtTable table{.Header = {.Signature = {'B', 'G', 'R', 'T'},
                             .Length = sizeof(BgrtTable),
                             .Revision = 1,
                             .OemId = {'K', 'O', 'M', 'O', 'D', 'A'},
                             .OemTableId = "O X A ",
                             .OemRevision = 0x01072009,
                             .CreatorId = {'O', 'X', 'A', ' '},
                             .CreatorRevision = 0x00010013},
                  .Version = 1,
                  .ImageAddress = reinterpret_cast<uintptr_t>(bmp),
                  .ImageOffsetX = x,
                  .ImageOffsetY = y};
  SetChecksum(table);
  return table;
}

EFI_STATUS InstallBgrtTable(ScreenRect area) {
  const auto acpi = uefi::AcpiTables::Find();
  if (!acpi) return EFI_NOT_FOUND;
  uefi::Buffer bmp = TRY(CaptureLogoAsBmp(area));
  const BgrtTable table =
      BuildBgrtTable(bmp.data(), static_cast<uint32_t>(area.x), static_cast<uint32_t>(area.y));
  BootLogoTable& logo = TheBootLogoTable();
  logo.key = TRY(acpi.Install(AsBytes(table)));
  logo.table = table;
  logo.installed = &logo.table;
  logo.bmp = std::move(bmp);
  return EFI_SUCCESS;
}

void ClearBgrtDisplayedStatus() {
  BootLogoTable& logo = TheBootLogoTable();
  if (!logo.installed) return;
  logo.installed->Status = 0;
  SetChecksum(*logo.installed);
  const auto acpi = uefi::AcpiTables::Find();
  if (!acpi || IsError(acpi.Uninstall(logo.key))) return;
  if (const auto key = acpi.Install(AsBytes(*logo.installed))) {
    logo.key = *key;
  } else {
    logo = {};
  }
}

void RemoveBootLogoTable() {
  BootLogoTable& logo = TheBootLogoTable();
  const auto acpi = logo.installed ? uefi::AcpiTables::Find() : uefi::AcpiTables();
  if (acpi && !IsError(acpi.Uninstall(logo.key))) logo = {};
}

}  // namespace vorn::post
