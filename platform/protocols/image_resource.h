// The board's store of encoded pictures (PNG, JPEG or BMP), by image set and id.
#pragma once

#include <cstddef>

#include "platform/uefi/abi/status.h"
#include "platform/uefi/abi/types.h"

// The icons and cursors of the graphical setup.
inline constexpr EFI_GUID kGuiImageSet = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"_guid;

// No member takes the protocol itself. The data stays with the protocol until its set is closed.
struct ImageResourceProtocol {
  static constexpr EFI_GUID kGuid = "DE97C321-8C29-4AA7-8543-18F4C3949A18"_guid;

  void* Reserved[16];
  EFI_STATUS (*OpenImageSet)(const EFI_GUID* image_set);
  EFI_STATUS (*GetImage)(const EFI_GUID* image_set, uint32_t id, const void** data, size_t* size);
  EFI_STATUS (*CloseImageSet)(const EFI_GUID* image_set);
  // One frame of an animation. `id` is the frame's own id, `index` its place in the animation.
  EFI_STATUS (*GetIndexedImage)(const EFI_GUID* image_set, uint32_t id, uint32_t kind,
                                uint32_t index, const void** data, size_t* size);
};
static_assert(offsetof(ImageResourceProtocol, OpenImageSet) == 0x80);
static_assert(sizeof(ImageResourceProtocol) == 0xA0);
