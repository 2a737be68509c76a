#include "tools/volume/volume_writer.h"

#include <gmock/gmock.h>

#include "platform/base/byte_reader.h"

namespace vorn::tools {
namespace {

constexpr size_t kBlockSize = 4096;
constexpr EFI_GUID kVolumeTopFileGuid = "1BA0062E-C779-4582-8566-336AE8F78F09"_guid;
constexpr EFI_GUID kFileGuid = "3D8B0E52-6A1C-4F97-8E24-C0B7194A65D3"_guid;

struct VolumeFile {
  EFI_GUID name;
  EFI_FV_FILETYPE type;
  size_t size;
};

// The files as a reader walks them, which must end exactly where the volume does.
std::vector<VolumeFile> WalkFiles(ByteSpan volume) {
  const ByteReader in(volume);
  const auto header = *in.Peek<EFI_FIRMWARE_VOLUME_HEADER>();
  EXPECT_EQ(header.FvLength, volume.size());
  std::vector<VolumeFile> files;
  size_t offset = header.HeaderLength;
  while (offset < volume.size()) {
    const auto file = in.ReadAt<EFI_FFS_FILE_HEADER>(offset);
    if (!file) break;
    const auto header_sum =
        static_cast<uint8_t>(ByteSum(AsBytes(*file)) - file->FileChecksum - file->State);
    EXPECT_EQ(header_sum, 0) << "header checksum";
    files.push_back({file->Name, file->Type, file->Size.value()});
    offset = AlignUp(offset + file->Size.value(), EFI_FFS_FILE_HEADER::kAlignment);
  }
  EXPECT_EQ(offset, volume.size()) << "the last file should end the volume";
  return files;
}

// Whatever room the files leave, a pad file fills it up to the top file, in a whole number of
// blocks.
TEST(VolumeWriter, TheTopFileEndsTheVolumeWhateverRoomTheFilesLeave) {
  const size_t headers = sizeof(EFI_FIRMWARE_VOLUME_HEADER) + 2 * sizeof(EFI_FV_BLOCK_MAP_ENTRY) +
                         sizeof(EFI_FFS_FILE_HEADER) + sizeof(EFI_COMMON_SECTION_HEADER);
  const size_t top = sizeof(EFI_FFS_FILE_HEADER);
  for (const size_t room : {size_t{0}, size_t{8}, top, 2 * top, 2 * top + 8, size_t{1000}}) {
    const size_t data = kBlockSize - headers - room;
    const Bytes volume = MakeVolume(
        {MakeFile(kFileGuid, EFI_FV_FILETYPE_FREEFORM, MakeSection(EFI_SECTION_RAW, Bytes(data)))});
    EXPECT_EQ(volume.size() % kBlockSize, 0) << room;
    const std::vector<VolumeFile> files = WalkFiles(volume);
    ASSERT_EQ(files.size(), 3) << room;
    EXPECT_EQ(files[0].name, kFileGuid);
    EXPECT_EQ(files[1].type, EFI_FV_FILETYPE_FFS_PAD);
    EXPECT_EQ(files[2].name, kVolumeTopFileGuid);
    EXPECT_EQ(files[2].size, top);
  }
}

}  // namespace
}  // namespace vorn::tools
