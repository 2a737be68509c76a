/*
 * Chooses a decoder by comparing a stream's first bytes with a table, whose order decides which
 * entry is tried first.
 */
#include "graphics/image_decoder.h"

#include <string_view>

namespace vorn::graphics {
namespace {

struct Registration {
  std::string_view signature;
  size_t shortest_stream;
  std::unique_ptr<ImageDecoder> (*make)();
};

constexpr Registration kRegistry[] = {
    {.signature = "\x89PNG", .shortest_stream = 4, .make = MakePngDecoder},
    {.signature = "BM", .shortest_stream = 3, .make = MakeBmpDecoder},
};

}  // namespace

std::unique_ptr<ImageDecoder> FindRegisteredDecoder(Stream& stream) {
  for (const Registration& entry : kRegistry) {
    // A stream of just "BM" has the signature, but its 2 bytes fall short of 3, so it gets no
    // decoder.
    if (stream.StartsWith(AsBytes(entry.signature)) && stream.Length() >= entry.shortest_stream) {
      return entry.make();
    }
  }
  return nullptr;
}

}  // namespace vorn::graphics
