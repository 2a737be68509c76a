// The board's ImageResourceProtocol, with the setup's image set built in.
#include "board/images/image_pack.h"
#include "platform/base/byte_reader.h"
#include "platform/base/global.h"
#include "platform/protocols/image_resource.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {

ByteSpan GuiImagePack();

namespace {

// The set is always in memory, so opening and closing it only check its name.
EFI_STATUS CheckImageSet(const EFI_GUID* image_set) {
  if (!image_set) return EFI_INVALID_PARAMETER;
  return *image_set == kGuiImageSet ? EFI_SUCCESS : EFI_NOT_FOUND;
}

Result<ByteSpan> FindImage(ByteReader pack, uint32_t id) {
  for (auto count = TRY(pack.Read<ImagePackCount>()); count > 0; --count) {
    const auto entry = TRY(pack.Read<ImagePackEntry>());
    if (entry.id == id) return pack.Slice(entry.offset, entry.size);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS GetImage(const EFI_GUID* image_set, uint32_t id, const void** data, size_t* size) {
  if (!data || !size) return EFI_INVALID_PARAMETER;
  TRY(CheckImageSet(image_set));
  const ByteSpan image = TRY(FindImage(GuiImagePack(), id));
  *data = image.data();
  *size = image.size();
  return EFI_SUCCESS;
}

// Each frame is stored under its own id.
EFI_STATUS GetIndexedImage(const EFI_GUID* image_set, uint32_t id, uint32_t /*kind*/,
                           uint32_t /*index*/, const void** data, size_t* size) {
  return GetImage(image_set, id, data, size);
}

struct ImageStore {
  ImageResourceProtocol protocol{.OpenImageSet = CheckImageSet,
                                 .GetImage = board::GetImage,
                                 .CloseImageSet = CheckImageSet,
                                 .GetIndexedImage = board::GetIndexedImage};
  uefi::Installation installation;
};

}  // namespace

EFI_STATUS StartImageStore(EFI_HANDLE /*image*/) {
  ImageStore& store = Global<ImageStore>();
  store.installation = TRY(uefi::Install(store.protocol));
  return EFI_SUCCESS;
}

}  // namespace vorn::board
