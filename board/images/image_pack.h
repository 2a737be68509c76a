// The file in which the board keeps an image set: a count, that many entries, then the pictures.
#pragma once

#include <cstdint>

namespace vorn::board {

using ImagePackCount = uint32_t;

struct [[gnu::packed]] ImagePackEntry {
  uint32_t id;
  uint32_t offset;  // From the start of the file.
  uint32_t size;
};
static_assert(sizeof(ImagePackEntry) == 12);

}  // namespace vorn::board
