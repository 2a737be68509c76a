// A view's place in the tree, and its end.
#include "platform/base/assert.h"
#include "toolkit/core/deferred_call.h"
#include "toolkit/core/element.h"
#include "toolkit/core/render_manager.h"

namespace vorn::toolkit {

CView::CView() = default;

// Touches nothing outside its own subtree, so views can go in any order with the singletons.
CView::~CView() {
  Expire();
  if (kept_hidden_) CRenderManager::GetInstance().ForgetHidden(*this);
  controller_ = nullptr;
  owned_controller_.reset();
  while (CView* child = first_child_) {
    Unlink(*child);
    child->Release();
  }
}

void CView::Link(CView& child, CView* before) {
  child.parent_ = this;
  child.next_sibling_ = before;
  child.previous_sibling_ = before ? before->previous_sibling_ : last_child_;
  (child.previous_sibling_ ? child.previous_sibling_->next_sibling_ : first_child_) = &child;
  (before ? before->previous_sibling_ : last_child_) = &child;
}

void CView::Unlink(CView& child) {
  CView* const previous = std::exchange(child.previous_sibling_, nullptr);
  CView* const next = std::exchange(child.next_sibling_, nullptr);
  (previous ? previous->next_sibling_ : first_child_) = next;
  (next ? next->previous_sibling_ : last_child_) = previous;
  child.parent_ = nullptr;
}

CView& CView::AddChild() {
  const Ref<CView> child = MakeRef<CView>();
  child->Retain();
  Link(*child, nullptr);
  child->foreground_ = foreground_;
  child->origin_ = child_origin_;
  child->FollowOrigin();
  if (expired()) child->Expire();
  return *child;
}

void CView::ChildAdded(CView& child) {
  if (layout_) layout_->ChildAdded(*this, child);
}

void CView::RemoveChild(CView& child) {
  VORN_ASSERT(child.parent_ == this);
  child.Invalidate();
  Unlink(child);
  child.Retire();
  if (layout_) layout_->ChildRemoved(*this, child);
  child.Release();
}

void CView::RemoveChildren() {
  while (last_child_) RemoveChild(*last_child_);
}

void CView::Remove() {
  if (parent_) {
    parent_->RemoveChild(*this);
  } else {
    Retire();
  }
}

void CView::Retire() {
  Expire();
  if (controller_) controller_->Expire();
  for (CView& child : Children()) child.Retire();
}

void CView::BringToFront() {
  if (next_sibling_) {
    CView& parent = *parent_;
    parent.Unlink(*this);
    parent.Link(*this, nullptr);
    Invalidate();
  }
  Notify(ViewChange::kBroughtToFront);
}

void CView::SendToBack() {
  if (!previous_sibling_) return;
  CView& parent = *parent_;
  parent.Unlink(*this);
  parent.Link(*this, parent.first_child_);
  Invalidate();
}

void CView::ReorderChildren(std::span<CView* const> order) {
  // From the end, so that a child that is in its place already is not repainted.
  CView* before = nullptr;
  for (auto entry = order.rbegin(); entry != order.rend(); ++entry) {
    CView* const child = *entry;
    if (!child || child == before || child->parent_ != this) continue;
    if (child->next_sibling_ != before) {
      Unlink(*child);
      Link(*child, before);
      child->Invalidate();
    }
    before = child;
  }
}

bool CView::IsInside(const CView& ancestor) const {
  for (const CView* view = this; view; view = view->parent_) {
    if (view == &ancestor) return true;
  }
  return false;
}

CView* CView::FindById(uint32_t id) {
  if (id_ == id) return this;
  for (CView& child : Children()) {
    if (CView* found = child.FindById(id)) return found;
  }
  return nullptr;
}

KeepAlive::KeepAlive(CView* view) {
  for (size_t depth = 0; view; view = view->GetParent(), ++depth) {
    if (depth < kUsualDepth) {
      nearest_[depth] = view;
    } else {
      further_.emplace_back(view);
    }
  }
}

}  // namespace vorn::toolkit
