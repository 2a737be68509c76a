// The properties that decide what a view looks like.
#include "toolkit/core/render_manager.h"
#include "toolkit/images/image_cache.h"

namespace vorn::toolkit {

template <typename T>
void CView::SetAndRepaint(T& property, T value) {
  if (property == value) return;
  Invalidate();
  property = value;
  Invalidate();
}

void CView::SetVisible(bool visible) {
  SetAndRepaint(visible_, visible);
  MarkDirty();
  Relayout();
  if (parent_) parent_->Relayout();
}

void CView::SetAlpha(uint8_t alpha) { SetAndRepaint(alpha_, alpha); }

uint8_t CView::GetEffectiveAlpha() const { return GetAlphaBelow(nullptr); }

uint8_t CView::GetAlphaBelow(const CView* ancestor) const {
  uint32_t alpha = graphics::kOpaqueAlpha;
  for (const CView* view = this; view != ancestor; view = view->parent_) {
    alpha = alpha * view->alpha_ / graphics::kOpaqueAlpha;
  }
  return static_cast<uint8_t>(alpha);
}

void CView::SetBackground(graphics::Color color) {
  background_ = color;
  draws_content_ = true;
  MarkDirty();
}

void CView::SetForeground(graphics::Color color) {
  foreground_ = color;
  draws_content_ = true;
  MarkDirty();
}

void CView::SetClip(bool on) {
  SetAndRepaint(clip_, on);
  MarkDirty();
}

void CView::SwitchContent(bool& part, bool on) {
  part = on;
  draws_content_ |= on;
  MarkDirty();
}

void CView::SetShadow(bool on) { SwitchContent(shadow_, on); }

void CView::SetBorder(bool on) { SwitchContent(border_, on); }

void CView::SetFill(bool on) { SwitchContent(fill_, on); }

void CView::SetImageOn(bool on) { SwitchContent(image_on_, on); }

void CView::SetImage(const graphics::Bitmap* image) {
  image_ = image;
  MarkDirty();
}

void CView::SetImageByResource(const EFI_GUID& image_set, uint32_t id) {
  SetImage(CImageCache::GetInstance().LoadByResource(image_set, id));
}

void CView::SetImageByPath(std::string_view path) {
  SetImage(CImageCache::GetInstance().LoadByPath(path));
}

void CView::SetImageFromMemory(ByteSpan pixels, const EFI_GUID& name) {
  SetImage(CImageCache::GetInstance().LoadFromMemory(pixels, width_, height_, name));
}

void CView::SetRotation(int32_t degrees) { SetAndRepaint(rotation_, degrees); }

void CView::SetPivot(Position pivot) { SetAndRepaint(pivot_, pivot); }

void CView::SetScale(float scale) {
  scale_ = scale;
  MarkDirty();
}

void CView::SetOutlineWidth(int32_t width) { SetAndRepaint(outline_width_, width); }

void CView::SetComposite(bool on) {
  composite_image_.reset();
  SetAndRepaint(composite_, on);
}

void CView::SetBlurBehind(bool on) {
  if (blur_behind_ == on) return;
  blur_behind_ = on;
  CRenderManager& manager = CRenderManager::GetInstance();
  manager.blur_in_use_ = true;
  manager.RequestPaint(manager.GetScreenRect());
}

void CView::SetColorMatrix(const graphics::ColorMatrix* matrix) {
  color_matrix_ = matrix ? std::make_unique<graphics::ColorMatrix>(*matrix) : nullptr;
  MarkDirty();
}

}  // namespace vorn::toolkit
