#include "tools/volume/volume_writer.h"

#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "tools/common/tool.h"

namespace vorn::tools {
namespace {

constexpr uint32_t kBlockSize = 4096;
constexpr uint8_t kErased = 0xFF;

// Readable, memory-mapped, erased to all ones, aligned to 8 bytes.
constexpr uint32_t kVolumeAttributes = 0x00030C06;

// Header written, header valid and data valid; inverted, because the flash erases to ones.
constexpr auto kFileStateValid = static_cast<uint8_t>(~0x07);
constexpr uint8_t kFileDataNotSummed = 0xAA;

// Readers of whole flash images find the top of a volume by this file, which ends it.
constexpr EFI_GUID kVolumeTopFileGuid = "1BA0062E-C779-4582-8566-336AE8F78F09"_guid;
constexpr EFI_GUID kPadFileGuid{};

Size24 CheckedSize(size_t size) {
  if (size >= Size24::kMax) throw ToolError("a volume's files and sections must be below 16 MiB");
  return Size24::Of(size);
}

uint16_t WordSum(ByteReader in) {
  uint16_t sum = 0;
  while (const auto word = in.Read<uint16_t>()) sum += *word;
  return sum;
}

// The space up to the top file is a pad file, as erased bytes after a file would read as the end of
// the volume's files.
void WriteTop(ByteWriter& out) {
  const Bytes top = MakeFile(kVolumeTopFileGuid, EFI_FV_FILETYPE_RAW, {});
  out.Align(EFI_FFS_FILE_HEADER::kAlignment, kErased);
  const size_t end = AlignUp(out.size() + sizeof(EFI_FFS_FILE_HEADER) + top.size(), kBlockSize);
  const Bytes erased(end - top.size() - out.size() - sizeof(EFI_FFS_FILE_HEADER), kErased);
  out.Write(MakeFile(kPadFileGuid, EFI_FV_FILETYPE_FFS_PAD, erased)).Write(top);
}

}  // namespace

Bytes MakeSection(EFI_SECTION_TYPE type, ByteSpan data) {
  const EFI_COMMON_SECTION_HEADER header{CheckedSize(sizeof(header) + data.size()), type};
  return ByteWriter().Write(header).Write(data).Take();
}

Bytes MakeFreeformSection(const EFI_GUID& subtype, ByteSpan data) {
  return MakeSection(EFI_SECTION_FREEFORM_SUBTYPE_GUID,
                     ByteWriter().Write(subtype).Write(data).bytes());
}

Bytes JoinSections(const std::vector<Bytes>& sections) {
  ByteWriter out;
  for (const Bytes& section : sections)
    out.Align(EFI_COMMON_SECTION_HEADER::kAlignment).Write(section);
  return out.Take();
}

Bytes MakeFile(const EFI_GUID& name, EFI_FV_FILETYPE type, ByteSpan contents) {
  EFI_FFS_FILE_HEADER header{
      .Name = name, .Type = type, .Size = CheckedSize(sizeof(header) + contents.size())};
  header.HeaderChecksum = -ByteSum(AsBytes(header));  // Taken with the next two fields at zero.
  header.FileChecksum = kFileDataNotSummed;
  header.State = kFileStateValid;
  return ByteWriter().Write(header).Write(contents).Take();
}

Bytes MakeVolume(const std::vector<Bytes>& files) {
  struct [[gnu::packed]] {
    EFI_FIRMWARE_VOLUME_HEADER header;
    EFI_FV_BLOCK_MAP_ENTRY blocks;
    EFI_FV_BLOCK_MAP_ENTRY end_of_blocks;
  } head{};

  ByteWriter out;
  out.Write(head);
  for (const Bytes& file : files) out.Align(EFI_FFS_FILE_HEADER::kAlignment, kErased).Write(file);
  WriteTop(out);

  head.header = {.FileSystemGuid = EFI_FIRMWARE_FILE_SYSTEM2_GUID,
                 .FvLength = out.size(),
                 .Signature = EFI_FIRMWARE_VOLUME_HEADER::kSignature,
                 .Attributes = kVolumeAttributes,
                 .HeaderLength = sizeof(head),
                 .Revision = EFI_FIRMWARE_VOLUME_HEADER::kRevision};
  head.blocks = {static_cast<uint32_t>(out.size() / kBlockSize), kBlockSize};
  head.header.Checksum = -WordSum(AsBytes(head));
  out.Patch(0, head);
  return out.Take();
}

}  // namespace vorn::tools
