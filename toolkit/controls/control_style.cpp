#include "toolkit/controls/control_style.h"

#include "toolkit/core/view.h"
#include "toolkit/images/image_cache.h"

namespace vorn::toolkit {
namespace {

using enum AttributeId;

constexpr ByLook<ImageAttributeIds> kFaceIds = {
    {kNormalSet, kNormalImage, kNormalFile},
    {kFocusedSet, kFocusedImage, kFocusedFile},
    {kGreyedSet, kGreyedImage},
    {kHoverSet, kHoverImage, kHoverFile},
    {kHoverFocusedSet, kHoverFocusedImage, kHoverFocusedFile},
};

constexpr ByLook<ImageAttributeIds> kIconIds = {
    {kIconSet, kIconImage},
    {kFocusedIconSet, kFocusedIconImage},
    {kGreyedIconSet, kGreyedIconImage},
    {kHoverIconSet, kHoverIconImage},
    {kHoverFocusedIconSet, kHoverFocusedIconImage},
};

}  // namespace

void ControlImageRef::Assign(const EFI_GUID& guid, uint16_t image_id) {
  if (image_id == 0) {
    file = guid;
  } else {
    set = guid;
    id = image_id;
  }
}

bool ControlImageRef::Take(const Attribute& attribute, const ImageAttributeIds& ids) {
  if (attribute.Id() == ids.set) {
    set = attribute.AsGuid();
  } else if (attribute.Id() == ids.id) {
    id = attribute.AsImageId();
  } else if (attribute.Id() == ids.file) {
    file = attribute.AsGuid();
  } else {
    return false;
  }
  return true;
}

bool ControlImageRef::LoadInto(CView& view) const {
  if (!IsGiven()) return false;
  const auto* image = CImageCache::GetInstance().LoadByResource(file.value_or(set), file ? 0 : id);
  if (image != view.GetImage()) view.SetImage(image);
  return true;
}

bool ControlImageRef::ShowOn(CView& view) const {
  if (IsGiven() && !view.IsImageOn()) view.SetImageOn(true);
  return LoadInto(view);
}

void ControlStyle::Take(const Attribute& attribute) {
  switch (attribute.Id()) {
    case kFont: font = attribute.AsGuid(); return;
    case kTextSize: text_size = attribute.AsInt(); return;
    case kExtraColor: extra_color = attribute.AsColor(); return;
    case kLayoutKind: layout.kind = attribute.AsInt(); return;
    case kLayoutDirection: layout.direction = attribute.AsInt(); return;
    case kLayoutLeft: layout.left = attribute.AsInt(); return;
    case kLayoutTop: layout.top = attribute.AsInt(); return;
    case kLayoutGapX: layout.gap_x = attribute.AsInt(); return;
    case kLayoutGapY: layout.gap_y = attribute.AsInt(); return;
    case kLayoutStart: layout.start = attribute.AsInt(); return;
    case kLayoutSpacing: layout.spacing = attribute.AsInt(); return;
    default: break;
  }
  for (const Look look : kAllLooks) {
    if (attribute.Id() == kTextIds[look]) text[look] = attribute.AsColor();
    if (attribute.Id() == kBackgroundIds[look]) background[look] = attribute.AsColor();
    if (attribute.Id() == kFrameIds[look]) frame[look] = attribute.AsColor();
    if (attribute.Id() == kFillIds[look]) fill[look] = attribute.AsColor();
    icon[look].Take(attribute, kIconIds[look]);
  }
}

ControlImageRef* ControlStyle::TakeFace(const Attribute& attribute) {
  for (const Look look : kAllLooks) {
    if (face[look].Take(attribute, kFaceIds[look])) return &face[look];
  }
  return nullptr;
}

void ControlStyle::ForgetFiles() {
  font.reset();
  for (const Look look : kAllLooks) face[look].file.reset();
}

void ApplyForeground(CView& view, graphics::Color color) {
  if (color && color != view.GetForeground()) view.SetForeground(color);
}

void ApplyBackground(CView& view, graphics::Color color) {
  if (color) ReplaceBackground(view, color);
}

void ReplaceBackground(CView& view, graphics::Color color) {
  if (color != view.GetBackground()) view.SetBackground(color);
}

}  // namespace vorn::toolkit
