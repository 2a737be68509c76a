// Finds a file, and a section of it, inside a firmware image: through capsule headers, nested
// volumes and compressed or GUID-defined sections. Every size is checked against the item that
// holds it, nesting is bounded, and what is unpacked on the way is bounded in total.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/result.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/abi/firmware_volume.h"
#include "platform/uefi/pool.h"

namespace vorn::update {

// The bytes that a capsule header, when there is one, says the image proper begins at.
// EFI_VOLUME_CORRUPTED when the header points outside the buffer.
Result<ByteSpan> SkipCapsuleHeader(ByteSpan image);

// A file or a section: its header and what follows it.
struct FoundItem {
  ByteSpan whole;
  size_t header_size = 0;
  ByteSpan body() const { return whole.subspan(header_size); }
};

class ImageSearch {
 public:
  static constexpr size_t kMaxDepth = 8;
  static constexpr size_t kMaxUnpacked = 64 * kMiB;

  explicit ImageSearch(ByteSpan image) : image_(image) {}

  Result<FoundItem> FindFfsFile(const EFI_GUID& name) { return FindFileIn(image_, name, 0); }
  // The first section of that type in the named file, or in the image taken as a stream of
  // sections when no file is named. The answer may lie in what this search unpacked, so it lives
  // as long as the search.
  Result<FoundItem> FindFfsSection(const std::optional<EFI_GUID>& file, EFI_SECTION_TYPE type);

 private:
  Result<FoundItem> FindFileIn(ByteSpan buffer, const EFI_GUID& name, size_t depth);
  Result<FoundItem> FindFileInVolume(ByteSpan volume, const EFI_GUID& name, size_t depth);
  Result<FoundItem> FindInVolumeFile(const FoundItem& file, const EFI_GUID& name, size_t depth);
  Result<FoundItem> FindSectionIn(ByteSpan stream, EFI_SECTION_TYPE type, size_t depth);
  Result<FoundItem> Extract(const FoundItem& section, EFI_SECTION_TYPE type, size_t depth);
  Result<FoundItem> DecompressSection(const FoundItem& section, EFI_SECTION_TYPE type,
                                      size_t depth);
  Result<ByteSpan> Keep(uefi::Buffer unpacked);

  ByteSpan image_;
  std::vector<uefi::Buffer> unpacked_;
  size_t unpacked_total_ = 0;
};

// The LZMA stream of a compression section: 5 bytes of properties, the 64-bit unpacked size,
// then the data. Refuses an unpacked size above `limit`.
Result<uefi::Buffer> UnpackLzma(ByteSpan packed, size_t limit);

}  // namespace vorn::update
