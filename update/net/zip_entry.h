// The first entry of a zip archive, which is how the update server delivers an image: read from
// its local header, inflated, and checked against the header's CRC-32.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/uefi/pool.h"

namespace vorn::net {

inline constexpr size_t kMaxEntryNameLength = 127;
inline constexpr uint32_t kMaxEntrySize = 64 * kMiB;

struct ZipEntry {
  std::u16string name;  // As the archive spells it, each byte one character.
  uefi::Buffer data;
};

// EFI_CRC_ERROR for anything that does not decode cleanly to the stated, non-empty size with the
// stated CRC; sizes and the name are bounded by the archive and by kMaxEntryNameLength.
Result<ZipEntry> Unzip_ROM(ByteSpan archive);

// The name under which an unpacked entry is written to a stick: its last path component, in the
// root. Nothing for a name that has none, or only "." or "..".
std::optional<std::u16string> CopyNameFor(std::u16string_view entry_name);

}  // namespace vorn::net
