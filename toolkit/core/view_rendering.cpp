// How a view asks to be painted, and how it is rendered into its cache.
#include "toolkit/core/element.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/render_scratch.h"

namespace vorn::toolkit {

using graphics::IntRect;

void CView::MarkDirty() {
  dirty_ = true;
  Notify(ViewChange::kRenderRequested);
  App().PostMessage(ApplicationMessage::kRender);
}

void CView::Invalidate() {
  InvalidateComposites();
  if (IsShown()) RequestPaint(GetExtent());
}

void CView::InvalidateBounds() {
  if (rotation_ != 0) return Invalidate();
  InvalidateComposites();
  if (IsShown()) RequestPaint(GetBounds().Grown(outline_width_));
}

void CView::InvalidateComposites() {
  for (CView* above = parent_; above; above = above->parent_) above->composite_image_.reset();
}

bool CView::IsShown() const {
  const CView* view = this;
  while (view->visible_ && view->parent_) view = view->parent_;
  return view->visible_ && view == CRenderManager::GetInstance().GetScreenRoot();
}

// All that the view and its children can touch, for children may lie outside their parent.
IntRect CView::GetExtent() const {
  IntRect extent = GetBounds();
  for (const CView* child = clip_ ? nullptr : first_child_; child; child = child->next_sibling_) {
    if (child->visible_) extent.Join(child->GetExtent());
  }
  return Transformed(extent).Grown(outline_width_);
}

// Where an area inside this view ends up after the view's rotation and clip.
IntRect CView::Transformed(IntRect area) const {
  if (rotation_ != 0 && !area.IsEmpty()) {
    const graphics::Point pivot{static_cast<float>(absolute_.x + pivot_.x),
                                static_cast<float>(absolute_.y + pivot_.y)};
    const auto rotation = graphics::Matrix::Rotation(static_cast<float>(rotation_), pivot);
    area.Join(RoundOut(rotation.Map(ToRect(area))).Grown(1));
  }
  return clip_ ? area.Intersection(GetBounds()) : area;
}

void CView::RequestPaint(IntRect area) const {
  for (const CView* above = parent_; above; above = above->parent_) area = above->Transformed(area);
  CRenderManager::GetInstance().RequestPaint(area);
}

bool CView::IsOffScreen() const {
  if (!visible_) return true;
  const CView* const root = CRenderManager::GetInstance().GetScreenRoot();
  if (!root) return false;
  return absolute_.x + width_ < 0 || absolute_.y + height_ < 0 || absolute_.x > root->width_ ||
         absolute_.y > root->height_;
}

bool CView::IntersectsScreen() const {
  return GetBounds().Intersects(CRenderManager::GetInstance().GetScreenRect());
}

void CView::DropCache() {
  if (!std::exchange(rendered_, false)) return;
  dirty_ = true;
  cache_ = {};
  composite_image_.reset();
  for (CView* child = first_child_; child; child = child->next_sibling_) child->DropCache();
}

size_t CView::CacheBytes() const {
  size_t bytes = (cache_.pixels.row_bytes() * cache_.pixels.height()) +
                 (cache_.on_floor.row_bytes() * cache_.on_floor.height());
  if (composite_image_) bytes += composite_image_->row_bytes() * composite_image_->height();
  for (const CView* child = first_child_; child; child = child->next_sibling_) {
    bytes += child->CacheBytes();
  }
  return bytes;
}

void CView::RenderToCache(RenderScratch& scratch) {
  CRenderManager& manager = CRenderManager::GetInstance();
  if (!visible_ && rendered_) return manager.KeepHidden(*this);
  if (kept_hidden_) manager.ForgetHidden(*this);
  if (IsOffScreen()) {
    if (rendered_) InvalidateComposites();
    return DropCache();
  }
  rendered_ = true;
  if (dirty_ && draws_content_) {
    const bool showed_something = !cache_.empty();
    const IntRect before = GetBounds();
    RenderContent(scratch);
    // A controller may size its view while it paints; then, and only then, it has to paint again.
    dirty_ = before.width() != width_ || before.height() != height_;
    if (showed_something || !cache_.empty()) {
      composite_image_.reset();
      InvalidateBounds();
    }
  }
  for (CView& child : Children()) child.RenderToCache(scratch);
}

void CView::RenderContent(RenderScratch& scratch) {
  const IntRect size{0, 0, width_, height_};
  const graphics::Bitmap* const image = image_on_ ? image_ : nullptr;
  const auto paint = [&](graphics::Canvas& canvas) {
    if (scale_ != 1) canvas.Scale(scale_, scale_);
    if (image) canvas.DrawBitmap(*image, ToRect(size));
    if (controller_) controller_->Paint(canvas);
  };

  // Out of the view's reach while it is drawn into: resizing the view drops its cache.
  ViewCache cache = std::exchange(cache_, {});
  if (image || keep_cache_ || opaque_ || color_matrix_) {
    cache.Reset(size, background_, keep_cache_);
    graphics::Canvas canvas(cache.pixels);
    paint(canvas);
    cache.pixels.set_opaque(opaque_ || graphics::AlphaOf(background_) == graphics::kOpaqueAlpha ||
                            (image && image->opaque() && scale_ >= 1));
  } else if (controller_) {
    paint(scratch.Begin(size));
    scratch.MoveInto(cache, background_);
  } else {
    cache = {.background = background_};
  }
  if (!size.IsEmpty()) cache_ = std::move(cache);
}

}  // namespace vorn::toolkit
