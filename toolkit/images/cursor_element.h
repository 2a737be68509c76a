// The pointer's picture. Its tip is the view's top left corner.
#pragma once

#include "platform/protocols/image_resource.h"
#include "toolkit/core/element.h"

namespace vorn::toolkit {

// Ids in the GUI's image set.
inline constexpr uint32_t kArrowCursorImage = 2560;
inline constexpr uint32_t kHandCursorImage = 2561;

class CCursorElement final : public CElement {
 public:
  static constexpr int32_t kSide = 32;

  explicit CCursorElement(CView& parent) : CElement(parent) {
    view().SetSize(kSide, kSide);
    view().SetImageByResource(kGuiImageSet, kArrowCursorImage);
    view().SetImageOn(true);
  }
};

}  // namespace vorn::toolkit
