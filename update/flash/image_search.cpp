#include "update/flash/image_search.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <lzma.h>

#include "platform/base/byte_reader.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/sections.h"

namespace vorn::update {
namespace {

constexpr size_t kVolumeSearchStep = 4096;
constexpr uint8_t kErasedState = 0xFF;
constexpr uint32_t kErased = 0xFFFFFFFF;
constexpr size_t kLargeFileHeaderSize = sizeof(EFI_FFS_FILE_HEADER) + sizeof(uint64_t);
constexpr size_t kLargeSectionHeaderSize = sizeof(EFI_COMMON_SECTION_HEADER) + sizeof(uint32_t);
constexpr size_t kVolumeExtHeaderSizeOffset = 16;

// Longer than the standard header, which ends where the image offset begins.
constexpr size_t kCapsuleMinimumSize = offsetof(FirmwareCapsuleHeader, ImageOffset);

// After the section header: the unpacked length, then the method.
struct [[gnu::packed]] CompressionHeader {
  uint32_t UncompressedLength;
  uint8_t CompressionType;
};
enum CompressionType : uint8_t { kNotCompressed = 0, kStandardCompression = 1 };

// The properties are a byte of literal and position bits, then the dictionary's size.
constexpr size_t kLzmaDictionaryOffset = 1;
constexpr size_t kLzmaPropertiesSize = kLzmaDictionaryOffset + sizeof(uint32_t);
constexpr size_t kLzmaHeaderSize = kLzmaPropertiesSize + sizeof(uint64_t);
constexpr size_t kLzmaMinimumSize = kLzmaHeaderSize + 1;
constexpr uint32_t kLzmaSmallestDictionary = 4096;

// The output starts this large and doubles as the stream fills it, up to the size it claims.
constexpr size_t kLzmaFirstOutput = 64 * 1024;

struct LzmaEnd {
  void operator()(lzma_stream* stream) const { lzma_end(stream); }
};

// Room for more of the output: the bytes so far in a block twice as large, within the claim.
EFI_STATUS Grow(uefi::Buffer& output, size_t claimed) {
  uefi::Buffer larger = TRY(uefi::Buffer::Allocate(std::min(2 * output.size(), claimed)));
  std::ranges::copy(output, larger.begin());
  output = std::move(larger);
  return EFI_SUCCESS;
}

}  // namespace

Result<ByteSpan> SkipCapsuleHeader(ByteSpan image) {
  const ByteReader in(image);
  const bool is_capsule =
      image.size() > kCapsuleMinimumSize &&
      in.ReadAt<EFI_GUID>(0).ValueOr({}) == kFirmwareCapsuleGuid &&
      in.ReadAt<uint32_t>(offsetof(FirmwareCapsuleHeader, CapsuleImageSize)).ValueOr(0) ==
          image.size();
  if (!is_capsule) return image;
  const auto offset = in.ReadAt<uint16_t>(offsetof(FirmwareCapsuleHeader, ImageOffset));
  if (!offset) return EFI_VOLUME_CORRUPTED;
  const auto proper = in.From(*offset);
  if (!proper) return EFI_VOLUME_CORRUPTED;
  return *proper;
}

Result<FoundItem> ImageSearch::FindFfsSection(const std::optional<EFI_GUID>& file,
                                              EFI_SECTION_TYPE type) {
  if (!file) return FindSectionIn(image_, type, 0);
  const FoundItem found = TRY(FindFfsFile(*file));
  const auto file_type = TRY(ByteReader(found.whole).Read<EFI_FFS_FILE_HEADER>()).Type;
  if (file_type == EFI_FV_FILETYPE_RAW || file_type == EFI_FV_FILETYPE_FFS_PAD)
    return EFI_NOT_FOUND;
  return FindSectionIn(found.body(), type, 0);
}

Result<FoundItem> ImageSearch::FindFileIn(ByteSpan buffer, const EFI_GUID& name, size_t depth) {
  if (depth > kMaxDepth) return EFI_NOT_FOUND;
  const ByteReader in(buffer);
  size_t offset = 0;
  while (const auto header = in.ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(offset)) {
    const uint64_t length = header->FvLength;
    const bool fits = header->Signature == EFI_FIRMWARE_VOLUME_HEADER::kSignature &&
                      length >= header->HeaderLength && length <= buffer.size() - offset &&
                      header->HeaderLength >= sizeof(EFI_FIRMWARE_VOLUME_HEADER);
    if (!fits) {
      offset += kVolumeSearchStep;
      continue;
    }
    if (auto found = FindFileInVolume(buffer.subspan(offset, length), name, depth)) return found;
    offset += length;
  }
  return EFI_NOT_FOUND;
}

Result<FoundItem> ImageSearch::FindFileInVolume(ByteSpan volume, const EFI_GUID& name,
                                                size_t depth) {
  const ByteReader in(volume);
  const auto header = TRY(in.ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(0));
  size_t offset = header.HeaderLength;
  if (header.ExtHeaderOffset != 0) {
    const uint32_t ext_size =
        TRY(in.ReadAt<uint32_t>(size_t{header.ExtHeaderOffset} + kVolumeExtHeaderSizeOffset));
    offset = AlignUp(size_t{header.ExtHeaderOffset} + ext_size, EFI_FFS_FILE_HEADER::kAlignment);
  }
  while (const auto file = in.ReadAt<EFI_FFS_FILE_HEADER>(offset)) {
    if (file->State == kErasedState) break;
    const bool large = (file->Attributes & EFI_FFS_FILE_HEADER::kLargeFile) != 0;
    const size_t header_size = large ? kLargeFileHeaderSize : sizeof(EFI_FFS_FILE_HEADER);
    const uint64_t size = large
                              ? in.ReadAt<uint64_t>(offset + sizeof(EFI_FFS_FILE_HEADER)).ValueOr(0)
                              : file->Size.value();
    // A file that does not hold its header or leaves its volume ends the walk.
    if (size < header_size || size > volume.size() - offset) break;
    const FoundItem found{volume.subspan(offset, size), header_size};
    if (file->Name == name) return found;
    if (file->Type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE) {
      if (auto inner = FindInVolumeFile(found, name, depth + 1)) return inner;
    }
    offset += AlignUp(size, EFI_FFS_FILE_HEADER::kAlignment);
  }
  return EFI_NOT_FOUND;
}

Result<FoundItem> ImageSearch::FindInVolumeFile(const FoundItem& file, const EFI_GUID& name,
                                                size_t depth) {
  const FoundItem section =
      TRY(FindSectionIn(file.body(), EFI_SECTION_FIRMWARE_VOLUME_IMAGE, depth));
  return FindFileIn(section.body(), name, depth + 1);
}

Result<FoundItem> ImageSearch::FindSectionIn(ByteSpan stream, EFI_SECTION_TYPE type, size_t depth) {
  if (depth > kMaxDepth) return EFI_NOT_FOUND;
  const ByteReader in(stream);
  size_t offset = 0;
  while (const auto header = in.ReadAt<EFI_COMMON_SECTION_HEADER>(offset)) {
    if (in.ReadAt<uint32_t>(offset).ValueOr(0) == kErased) break;
    const bool large = header->Size.value() == Size24::kMax;
    const size_t header_size = large ? kLargeSectionHeaderSize : sizeof(EFI_COMMON_SECTION_HEADER);
    const size_t size =
        large ? in.ReadAt<uint32_t>(offset + sizeof(EFI_COMMON_SECTION_HEADER)).ValueOr(0)
              : header->Size.value();
    if (size < header_size || size > stream.size() - offset) break;
    const FoundItem section{stream.subspan(offset, size), header_size};
    if (header->Type == type) return section;
    if (header->Type == EFI_SECTION_GUID_DEFINED) {
      if (auto found = Extract(section, type, depth + 1)) return found;
    } else if (header->Type == EFI_SECTION_COMPRESSION) {
      if (auto found = DecompressSection(section, type, depth + 1)) return found;
    }
    offset += AlignUp(size, EFI_COMMON_SECTION_HEADER::kAlignment);
  }
  return EFI_NOT_FOUND;
}

Result<FoundItem> ImageSearch::Extract(const FoundItem& section, EFI_SECTION_TYPE type,
                                       size_t depth) {
  const auto definition = TRY(ByteReader(section.body()).Read<EFI_GUID>());
  const ByteSpan stream = TRY(Keep(TRY(uefi::ExtractGuidedSection(definition, section.whole))));
  return FindSectionIn(stream, type, depth);
}

Result<FoundItem> ImageSearch::DecompressSection(const FoundItem& section, EFI_SECTION_TYPE type,
                                                 size_t depth) {
  const uefi::Decompressor decompressor(*TRY(uefi::Require<EFI_DECOMPRESS_PROTOCOL>()));
  ByteReader in(section.body());
  const auto header = TRY(in.Read<CompressionHeader>());
  const ByteSpan packed = in.Rest();
  if (header.CompressionType == kNotCompressed) return FindSectionIn(packed, type, depth);
  const size_t budget = kMaxUnpacked - unpacked_total_;
  if (header.CompressionType != kStandardCompression)
    return FindSectionIn(TRY(Keep(TRY(UnpackLzma(packed, budget)))), type, depth);

  const uefi::DecompressSizes sizes = TRY(decompressor.SizesOf(packed));
  if (sizes.output > budget || sizes.scratch > budget) return EFI_OUT_OF_RESOURCES;
  uefi::Buffer output = TRY(uefi::Buffer::Allocate(sizes.output));
  uefi::Buffer scratch = TRY(uefi::Buffer::Allocate(sizes.scratch));
  TRY(decompressor.Decompress(packed, output, scratch));
  return FindSectionIn(TRY(Keep(std::move(output))), type, depth);
}

Result<ByteSpan> ImageSearch::Keep(uefi::Buffer unpacked) {
  if (unpacked.size() > kMaxUnpacked - unpacked_total_) return EFI_OUT_OF_RESOURCES;
  unpacked_total_ += unpacked.size();
  unpacked_.push_back(std::move(unpacked));
  const uefi::Buffer& kept = unpacked_.back();
  return ByteSpan(kept.data(), kept.size());
}

Result<uefi::Buffer> UnpackLzma(ByteSpan packed, size_t limit) {
  if (packed.size() < kLzmaMinimumSize) return EFI_INVALID_PARAMETER;
  // Only the low half of the size counts.
  const auto size =
      static_cast<uint32_t>(TRY(ByteReader(packed).ReadAt<uint64_t>(kLzmaPropertiesSize)));
  if (size > limit) return EFI_OUT_OF_RESOURCES;

  // The dictionary never needs to be larger than what it unpacks to, so a header that asks for
  // gigabytes costs no more than the output.
  std::array<uint8_t, kLzmaHeaderSize> header{};
  std::memcpy(header.data(), packed.data(), kLzmaPropertiesSize);
  const uint32_t dictionary =
      std::min(TRY(ByteReader(packed).ReadAt<uint32_t>(kLzmaDictionaryOffset)),
               std::max(size, kLzmaSmallestDictionary));
  std::memcpy(header.data() + kLzmaDictionaryOffset, &dictionary, sizeof(dictionary));
  const uint64_t known_size = size;
  std::memcpy(header.data() + kLzmaPropertiesSize, &known_size, sizeof(known_size));

  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) return EFI_OUT_OF_RESOURCES;
  const std::unique_ptr<lzma_stream, LzmaEnd> ending(&stream);
  // A header may claim anything within the limit, whatever follows it, so the output grows with
  // what the stream gives rather than being taken whole at the start.
  uefi::Buffer output = TRY(uefi::Buffer::Allocate(std::min<size_t>(size, kLzmaFirstOutput)));
  size_t produced = 0;
  lzma_ret result = LZMA_OK;
  const auto step = [&](lzma_action action) -> EFI_STATUS {
    if (produced == output.size() && output.size() < size) TRY(Grow(output, size));
    stream.next_out = output.data() + produced;
    stream.avail_out = output.size() - produced;
    result = lzma_code(&stream, action);
    produced = output.size() - stream.avail_out;
    return EFI_SUCCESS;
  };
  for (const ByteSpan part : {ByteSpan(header), packed.subspan(kLzmaHeaderSize)}) {
    stream.next_in = part.data();
    stream.avail_in = part.size();
    while (result == LZMA_OK && stream.avail_in != 0) TRY(step(LZMA_RUN));
  }
  while (result == LZMA_OK) TRY(step(LZMA_FINISH));
  if (result != LZMA_STREAM_END || produced != size) return EFI_VOLUME_CORRUPTED;
  return output;
}

}  // namespace vorn::update
