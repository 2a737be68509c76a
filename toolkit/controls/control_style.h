// The colours and images that a control has for each of its looks.
#pragma once

#include <optional>

#include "graphics/color.h"
#include "platform/protocols/image_resource.h"
#include "resources/theme/palette.h"
#include "toolkit/controls/attribute.h"

namespace vorn::toolkit {

class CView;

enum class Look : uint8_t { kNormal, kFocused, kGreyed, kHover, kHoverFocused };

inline constexpr Look kAllLooks[] = {Look::kNormal, Look::kFocused, Look::kGreyed, Look::kHover,
                                     Look::kHoverFocused};

template <typename T>
struct ByLook {
  constexpr T& operator[](Look look) { return Pick(*this, look); }
  constexpr const T& operator[](Look look) const { return Pick(*this, look); }

  template <typename Self>
  static constexpr auto& Pick(Self& self, Look look) {
    switch (look) {
      case Look::kFocused: return self.focused;
      case Look::kGreyed: return self.greyed;
      case Look::kHover: return self.hover;
      case Look::kHoverFocused: return self.hover_focused;
      default: return self.normal;
    }
  }

  T normal = {};
  T focused = {};
  T greyed = {};
  T hover = {};
  T hover_focused = {};
};

inline constexpr ByLook<AttributeId> kTextIds = {
    AttributeId::kTextColor, AttributeId::kFocusedTextColor, AttributeId::kGreyedTextColor,
    AttributeId::kHoverTextColor, AttributeId::kHoverFocusedTextColor};
inline constexpr ByLook<AttributeId> kBackgroundIds = {
    AttributeId::kBackground, AttributeId::kFocusedBackground, AttributeId::kGreyedBackground,
    AttributeId::kHoverBackground, AttributeId::kHoverFocusedBackground};
inline constexpr ByLook<AttributeId> kFrameIds = {
    AttributeId::kFrameColor, AttributeId::kFocusedFrameColor, AttributeId::kGreyedFrameColor,
    AttributeId::kHoverFrameColor, AttributeId::kHoverFocusedFrameColor};
inline constexpr ByLook<AttributeId> kFillIds = {
    AttributeId::kFillColor, AttributeId::kFocusedFillColor, AttributeId::kGreyedFillColor,
    AttributeId::kHoverFillColor, AttributeId::kHoverFocusedFillColor};

// The attributes that name one image.
struct ImageAttributeIds {
  AttributeId set;
  AttributeId id;
  std::optional<AttributeId> file = {};
};

// An image of a set, or a file of the firmware volume, which goes first.
struct ControlImageRef {
  bool IsGiven() const { return file || id != 0; }
  // An id of 0 makes the GUID a file's.
  void Assign(const EFI_GUID& guid, uint16_t image_id);
  // Whether the attribute was one of those.
  bool Take(const Attribute& attribute, const ImageAttributeIds& ids);

  // Both do nothing, and say so, unless an image is given. Only the second switches it on.
  bool LoadInto(CView& view) const;
  bool ShowOn(CView& view) const;
  // Another image of the same set.
  ControlImageRef Sibling(uint16_t image_id) const { return {.set = set, .id = image_id}; }

  EFI_GUID set = kGuiImageSet;
  uint16_t id = 0;
  std::optional<EFI_GUID> file = {};
};

// For containers. The lengths are not scaled yet.
struct LayoutParameters {
  int32_t kind = -1;
  int32_t direction = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t gap_x = 0;
  int32_t gap_y = 0;
  int32_t start = 0;
  int32_t spacing = 0;
};

// A colour of 0 means that the look keeps the colour that it finds.
struct ControlStyle {
  // Keeps the attribute if it is one of the style's.
  void Take(const Attribute& attribute);
  // The face that the attribute belongs to, or null.
  ControlImageRef* TakeFace(const Attribute& attribute);
  // The font and the faces' files last for one attribute list only.
  void ForgetFiles();

  ByLook<graphics::Color> text = {.normal = theme::kPlainText};
  ByLook<graphics::Color> background;
  ByLook<graphics::Color> frame = {.normal = theme::kPlainFrame,
                                   .focused = theme::kPlainHighlight,
                                   .hover = theme::kPlainHighlight};
  ByLook<graphics::Color> fill = {.normal = theme::kPlainVeil,
                                  .focused = theme::kPlainVeil,
                                  .greyed = theme::kPlainGreyedVeil,
                                  .hover = theme::kPlainVeil};
  graphics::Color extra_color = 0;
  ByLook<ControlImageRef> face;
  ByLook<ControlImageRef> icon;
  std::optional<EFI_GUID> font;
  int32_t text_size = 0;  // 0 leaves the text's own.
  LayoutParameters layout;
};

// Each skips a colour of 0, and one that the view has already.
void ApplyForeground(CView& view, graphics::Color color);
void ApplyBackground(CView& view, graphics::Color color);
// Also for 0.
void ReplaceBackground(CView& view, graphics::Color color);

}  // namespace vorn::toolkit
