// Every picture of the graphical setup, decoded once and kept for the whole run.
#pragma once

#include <string_view>

#include "graphics/bitmap.h"
#include "platform/base/scope.h"
#include "platform/protocols/image_resource.h"
#include "toolkit/images/bitmap_table.h"

namespace vorn::toolkit {

// A bitmap from the cache stays at its address for the whole run. What cannot be had gives the
// placeholder, which is null when there is none, and is looked for again the next time.
class CImageCache : Pinned {
 public:
  static CImageCache& GetInstance();
  CImageCache();

  const graphics::Bitmap* LoadByPath(std::string_view path);

  // An image of a set, remembered by its id alone; with id 0, the firmware file of that name.
  const graphics::Bitmap* LoadByResource(const EFI_GUID& image_set, uint32_t id);

  // Packed rows of pixels; what they leave out is transparent. They take the place of an earlier
  // picture of that name, also in the views that show it.
  const graphics::Bitmap* LoadFromMemory(ByteSpan pixels, int32_t width, int32_t height,
                                         const EFI_GUID& name);

  const graphics::Bitmap* placeholder() const {
    return placeholder_.empty() ? nullptr : &placeholder_;
  }

 private:
  graphics::Bitmap placeholder_;
  BitmapTable by_path_;
  BitmapTable by_guid_;
  BitmapTable by_id_;
};

Result<graphics::Bitmap> LoadImageFile(std::string_view path);
Result<graphics::Bitmap> LoadFvImage(const EFI_GUID& file);
Result<graphics::Bitmap> LoadResourceImage(const EFI_GUID& image_set, uint32_t id);

}  // namespace vorn::toolkit
