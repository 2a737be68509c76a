// Picks the decoder for a picture file.
#pragma once

#include "graphics/image_decoder.h"

namespace vorn::toolkit {

// Never null: what nothing recognises is left for the BMP decoder to refuse. The stream is left
// rewound.
std::unique_ptr<graphics::ImageDecoder> CreateImageDecoder(graphics::Stream& stream);

}  // namespace vorn::toolkit
