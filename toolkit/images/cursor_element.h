// The pointer's picture. Its tip is the view's top left corner.
#pragma once

#include "platform/protocols/image_resource.h"
#include "resources/theme/art.h"
#include "toolkit/core/element.h"

namespace vorn::toolkit {

class CCursorElement final : public CElement {
 public:
  static constexpr int32_t kSide = 32;

  explicit CCursorElement(CView& parent) : CElement(parent) {
    view().SetSize(kSide, kSide);
    view().SetImageByResource(kGuiImageSet, theme::art::kArrowCursor);
    view().SetImageOn(true);
  }
};

}  // namespace vorn::toolkit
