// The properties of a view that are only stored. Those whose setters have effects are in CView.
#pragma once

#include <cstdint>

#include "graphics/paint.h"

namespace vorn::toolkit {

class ViewProperties {
 public:
  uint32_t GetId() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }

  // The distances from the parent's edges that alignment keeps.
  int32_t GetMarginX() const { return margin_x_; }
  void SetMarginX(int32_t margin) { margin_x_ = margin; }
  int32_t GetMarginY() const { return margin_y_; }
  void SetMarginY(int32_t margin) { margin_y_ = margin; }

  // The view follows the extent of its children: both ways, in width, in height.
  bool GetAutoSize() const { return auto_size_; }
  void SetAutoSize(bool on) { auto_size_ = on; }
  bool GetAutoWidth() const { return auto_width_; }
  void SetAutoWidth(bool on) { auto_width_ = on; }
  bool GetAutoHeight() const { return auto_height_; }
  void SetAutoHeight(bool on) { auto_height_ = on; }
  // Added to a width that follows the children.
  void SetExtraWidth(int32_t width) { extra_width_ = width; }

  // Its moves do not make the parent lay its children out again.
  bool IsLayoutExempt() const { return layout_exempt_; }
  void SetLayoutExempt(bool on) { layout_exempt_ = on; }
  void SetScrollOnResize(bool on) { scroll_on_resize_ = on; }

  bool IsFocusable() const { return focusable_; }
  void SetFocusable(bool on) { focusable_ = on; }
  bool IsFocusEnabled() const { return focus_enabled_; }
  void SetFocusEnabled(bool on) { focus_enabled_ = on; }
  // While it has the focus, keys go first to the next view of the focus group.
  bool GetKeyForward() const { return key_forward_; }
  void SetKeyForward(bool on) { key_forward_ = on; }
  bool IsPointerEnabled() const { return pointer_enabled_; }
  void SetPointerEnabled(bool on) { pointer_enabled_ = on; }

  void SetTrackActive(bool on) { track_active_ = on; }
  bool IsActive() const { return active_; }

  // Without it the view itself shows nothing.
  bool GetDrawsContent() const { return draws_content_; }
  void SetDrawsContent(bool on) { draws_content_ = on; }
  // The promise that its content lets nothing through.
  void SetOpaque(bool on) { opaque_ = on; }
  // It is rendered over what it showed before.
  void SetKeepCache(bool on) { keep_cache_ = on; }
  graphics::BlurStyle GetShadowStyle() const { return shadow_style_; }
  void SetShadowStyle(graphics::BlurStyle style) { shadow_style_ = style; }

 protected:
  uint32_t id_ = 0;
  int32_t margin_x_ = 0;
  int32_t margin_y_ = 0;
  int32_t extra_width_ = 0;
  graphics::BlurStyle shadow_style_ = graphics::BlurStyle::kNormal;
  bool auto_size_ = false;
  bool auto_width_ = false;
  bool auto_height_ = false;
  bool layout_exempt_ = false;
  bool scroll_on_resize_ = false;
  bool focusable_ = false;
  bool focus_enabled_ = false;
  bool key_forward_ = false;
  bool pointer_enabled_ = false;
  bool track_active_ = false;
  bool active_ = false;
  bool draws_content_ = false;
  bool opaque_ = false;
  bool keep_cache_ = false;
};

}  // namespace vorn::toolkit
