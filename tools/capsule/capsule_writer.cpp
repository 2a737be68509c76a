#include "tools/capsule/capsule_writer.h"

#include <cstring>

#include <lzma.h>
#include <zlib.h>

#include "platform/base/byte_writer.h"
#include "tools/common/tool.h"
#include "tools/volume/volume_writer.h"

namespace vorn::tools {
namespace {

constexpr uint32_t kLzmaPreset = 6;
constexpr size_t kLzmaSizeOffset = 5;  // After the properties.
// Data that does not pack grows by a little: this is more than enough.
constexpr size_t kLzmaWorstGrowth = 4096;
// The nested volume's own file name: only the flash driver's name is fixed.
constexpr EFI_GUID kNestedVolumeFile = "5C60F367-A505-419A-859E-2A4FF6CA6FE5"_guid;
constexpr size_t kHeaderAlignment = 8;

template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  if (text.size() >= N) throw ToolError("too long for the capsule header: " + text);
  std::memcpy(field, text.data(), text.size());
}

Bytes Lzma(ByteSpan data) {
  lzma_options_lzma options;
  if (lzma_lzma_preset(&options, kLzmaPreset)) throw ToolError("no LZMA preset");
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&stream, &options) != LZMA_OK) throw ToolError("no LZMA encoder");
  Bytes packed(data.size() + data.size() / 2 + kLzmaWorstGrowth);
  stream.next_in = data.data();
  stream.avail_in = data.size();
  stream.next_out = packed.data();
  stream.avail_out = packed.size();
  const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
  packed.resize(packed.size() - stream.avail_out);
  lzma_end(&stream);
  if (result != LZMA_STREAM_END) throw ToolError("LZMA could not pack the driver");
  // The encoder leaves the size unknown; the readers of these sections need it.
  const uint64_t size = data.size();
  std::memcpy(packed.data() + kLzmaSizeOffset, &size, sizeof(size));
  return packed;
}

}  // namespace

Bytes MakeLzmaSection(ByteSpan sections) {
  const auto length = static_cast<uint32_t>(sections.size());
  return MakeSection(
      EFI_SECTION_COMPRESSION,
      ByteWriter().Write(length).Write(kLzmaCompression).Write(Lzma(sections)).bytes());
}

Bytes MakeFirmwareVolume(ByteSpan flash_driver, DriverPlacement placement,
                         const std::vector<Bytes>& other_files) {
  const Bytes driver_sections = JoinSections({MakeSection(EFI_SECTION_PE32, flash_driver)});
  std::vector<Bytes> files = other_files;
  const Bytes driver = MakeFile(kFlashDriverFileGuid, EFI_FV_FILETYPE_DRIVER, driver_sections);
  if (placement == DriverPlacement::kPlain) {
    files.push_back(driver);
  } else {
    const Bytes volume_section =
        MakeSection(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, MakeVolume({driver}));
    const Bytes contents =
        placement == DriverPlacement::kPacked ? MakeLzmaSection(volume_section) : volume_section;
    files.push_back(MakeFile(kNestedVolumeFile, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, contents));
  }
  return MakeVolume(files);
}

Bytes MakeCapsule(const ImageIdentity& identity, ByteSpan image) {
  const size_t header_size = AlignUp(sizeof(FirmwareCapsuleHeader), kHeaderAlignment);
  FirmwareCapsuleHeader header{
      .CapsuleGuid = kFirmwareCapsuleGuid,
      .HeaderSize = static_cast<uint32_t>(header_size),
      .CapsuleImageSize = static_cast<uint32_t>(header_size + image.size()),
      .ImageOffset = static_cast<uint16_t>(header_size)};
  header.ImageCrc32 = static_cast<uint32_t>(crc32(0, image.data(), image.size()));
  CopyText(header.Model, identity.model);
  CopyText(header.VersionMajor, identity.version_major);
  CopyText(header.VersionMinor, identity.version_minor);
  CopyText(header.Date, identity.date);
  ByteWriter out;
  out.Write(header).Align(kHeaderAlignment).Write(image);
  return out.Take();
}

}  // namespace vorn::tools
