#include "toolkit/images/image_cache.h"

#include <cstring>

#include "platform/base/global.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/protocol.h"
#include "toolkit/images/bitmap_table.h"
#include "toolkit/images/decoder_factory.h"
#include "toolkit/images/file_stream.h"

namespace vorn::toolkit {
namespace {

using graphics::Bitmap;

constexpr std::string_view kPlaceholderPath = "file://invalid.png";

// The two animations, whose frames the protocol hands out by index.
constexpr uint32_t kFirstFrames[] = {2385, 2415};
constexpr uint32_t kFramesPerAnimation = 30;
constexpr uint32_t kAnimationKind = 28;

Result<Bitmap> Decode(graphics::Stream& stream) {
  return CreateImageDecoder(stream)->Decode(stream);
}

Result<Bitmap> Decode(ByteSpan file) {
  graphics::MemoryStream stream(file);
  return Decode(stream);
}

EFI_STATUS AskForImage(const ImageResourceProtocol& store, const EFI_GUID& image_set, uint32_t id,
                       const void** data, size_t* size) {
  for (const uint32_t first : kFirstFrames) {
    if (id >= first && id < first + kFramesPerAnimation) {
      return store.GetIndexedImage(&image_set, id, kAnimationKind, id - first, data, size);
    }
  }
  return store.GetImage(&image_set, id, data, size);
}

template <typename Load>
const Bitmap* FindOrLoad(BitmapTable& table, ByteSpan key, const Bitmap* placeholder, Load load) {
  if (const Bitmap* known = table.Find(key)) return known;
  Result<Bitmap> loaded = load();
  return loaded ? &table.Put(key, *std::move(loaded)) : placeholder;
}

}  // namespace

Result<Bitmap> LoadImageFile(std::string_view path) {
  return Decode(*TRY(FileStreamOpenRead(path)));
}

Result<Bitmap> LoadFvImage(const EFI_GUID& file) {
  return Decode(TRY(uefi::ReadFvRawSection(file)));
}

Result<Bitmap> LoadResourceImage(const EFI_GUID& image_set, uint32_t id) {
  const void* data = nullptr;
  size_t size = 0;
  const auto& store = *TRY(uefi::Require<ImageResourceProtocol>());
  if (AskForImage(store, image_set, id, &data, &size) != EFI_SUCCESS || !data) return EFI_NOT_FOUND;
  return Decode({static_cast<const uint8_t*>(data), size});
}

CImageCache& CImageCache::GetInstance() { return Global<CImageCache>(); }

CImageCache::CImageCache() : placeholder_(LoadImageFile(kPlaceholderPath).ValueOr({})) {}

const Bitmap* CImageCache::LoadByPath(std::string_view path) {
  return FindOrLoad(by_path_, AsBytes(path), placeholder(), [&] { return LoadImageFile(path); });
}

const Bitmap* CImageCache::LoadByResource(const EFI_GUID& image_set, uint32_t id) {
  if (id == 0) {
    return FindOrLoad(by_guid_, AsBytes(image_set), placeholder(),
                      [&] { return LoadFvImage(image_set); });
  }
  return FindOrLoad(by_id_, AsBytes(id), placeholder(),
                    [&] { return LoadResourceImage(image_set, id); });
}

const Bitmap* CImageCache::LoadFromMemory(ByteSpan pixels, int32_t width, int32_t height,
                                          const EFI_GUID& name) {
  if (pixels.empty()) return placeholder();
  Result<Bitmap> bitmap = Bitmap::Allocate(width, height);
  if (!bitmap) return placeholder();
  const auto room = bitmap->pixels();
  std::memcpy(room.data(), pixels.data(), std::min(pixels.size(), room.size_bytes()));
  return &by_guid_.Put(AsBytes(name), *std::move(bitmap));
}

}  // namespace vorn::toolkit
