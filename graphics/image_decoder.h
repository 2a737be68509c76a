// Decoders of picture files, and the registry of those that the kit brings along.
#pragma once

#include <memory>

#include "graphics/bitmap.h"
#include "graphics/stream.h"

namespace vorn::graphics {

enum class ImageFormat : uint8_t { kBmp = 1, kJpeg = 4, kPng = 5 };

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;

  virtual ImageFormat Format() const = 0;
  // The stream is at its start.
  virtual Result<Bitmap> Decode(Stream& stream) = 0;
};

std::unique_ptr<ImageDecoder> MakePngDecoder();
std::unique_ptr<ImageDecoder> MakeBmpDecoder();

// The first registered decoder (PNG, then BMP) that knows the stream's signature, or null. The
// stream is left rewound.
std::unique_ptr<ImageDecoder> FindRegisteredDecoder(Stream& stream);

}  // namespace vorn::graphics
