// Writes firmware images: the flash driver in the board's volume, as a file of its own, in a
// nested volume, or packed as well, behind the capsule header that says what the image is.
#pragma once

#include <string>

#include "platform/base/bytes.h"
#include "platform/protocols/flash.h"

namespace vorn::tools {

// Any compression type but none and the standard one stands for LZMA.
inline constexpr uint8_t kLzmaCompression = 2;

enum class DriverPlacement { kPlain, kNested, kPacked };

struct ImageIdentity {
  std::string model;
  std::string version_major;
  std::string version_minor;
  std::string date;
};

// A compression section of the sections given, packed as an LZMA stream with its 13-byte header.
Bytes MakeLzmaSection(ByteSpan sections);

// The volume that carries the flash driver and the other files.
Bytes MakeFirmwareVolume(ByteSpan flash_driver, DriverPlacement placement,
                         const std::vector<Bytes>& other_files = {});

// The header and the image, with the checksum that the flash driver verifies.
Bytes MakeCapsule(const ImageIdentity& identity, ByteSpan image);

}  // namespace vorn::tools
