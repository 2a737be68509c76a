// Owners of FreeType's objects.
#pragma once

#include <memory>

#include <freetype/freetype.h>

namespace vorn::graphics {

// FreeType counts lengths in 1/64 pixel.
inline constexpr int32_t kSubpixels = 64;

template <auto Done>
struct FreeTypeDeleter {
  void operator()(auto* object) const { Done(object); }
};

template <typename Handle, auto Done>
using FreeTypeOwner = std::unique_ptr<std::remove_pointer_t<Handle>, FreeTypeDeleter<Done>>;

using FreeTypeLibrary = FreeTypeOwner<FT_Library, FT_Done_FreeType>;

// Null without memory for it.
inline FreeTypeLibrary OpenFreeType() {
  FT_Library library = nullptr;
  return FreeTypeLibrary(FT_Init_FreeType(&library) == 0 ? library : nullptr);
}

}  // namespace vorn::graphics
