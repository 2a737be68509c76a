// What reaches a view's controller and its listeners, and the search for the next focus.
#include "toolkit/core/deferred_call.h"
#include "toolkit/core/element.h"

namespace vorn::toolkit {
namespace {

using Step = CView* (CView::*)() const;

CView* FindFocusable(CView* from, Step sibling, Step child) {
  for (CView* view = from; view; view = (view->*sibling)()) {
    if (!view->IsVisible()) continue;
    if (view->GetController() && view->IsFocusable() && view->IsFocusEnabled()) return view;
    // A container gives the focus back to where it last was.
    CView* const active = view->GetActiveChild();
    if (active && active != view && active->IsInside(*view)) {
      if (CView* found = FindFocusable(active, sibling, child)) return found;
    }
    if (CView* found = FindFocusable((view->*child)(), sibling, child)) return found;
  }
  return nullptr;
}

}  // namespace

template <typename... Arguments>
void CView::Tell(void (CElement::*handler)(Arguments...),
                 std::type_identity_t<Arguments>... arguments) {
  if (!controller_ || expired()) return;
  const KeepAlive guard(this);
  (controller_->*handler)(arguments...);
}

void CView::Bubble(void (CElement::*handler)(const PointerEvent&), const PointerEvent& event) {
  CView* view = this;
  while (view && !view->controller_) view = view->parent_;
  if (view) view->Tell(handler, event);
}

bool CView::OnKey(KeyAction action) {
  if (!controller_ || expired()) return false;
  const KeepAlive guard(this);
  return controller_->OnKey(action);
}

void CView::OnPress(const PointerEvent& event) { Bubble(&CElement::OnPress, event); }

void CView::OnRelease(const PointerEvent& event) { Bubble(&CElement::OnRelease, event); }

void CView::OnReleaseElsewhere(const PointerEvent& event) {
  Bubble(&CElement::OnReleaseElsewhere, event);
}

void CView::OnHover(const PointerEvent& event) { Bubble(&CElement::OnHover, event); }

void CView::OnLeave(const PointerEvent& event) { Bubble(&CElement::OnLeave, event); }

void CView::OnClick(const PointerEvent& event) { Tell(&CElement::OnClick, event); }

void CView::OnMiddle(const PointerEvent& event) { Tell(&CElement::OnMiddle, event); }

bool CView::OnWheel(WheelTurn turn) {
  const KeepAlive guard(this);
  for (CView* view = this; view; view = view->parent_) {
    if (view->controller_ && !view->expired() && view->controller_->OnWheel(turn)) return true;
  }
  return false;
}

void CView::OnDrag(const PointerEvent& event) { Tell(&CElement::OnDrag, event); }

void CView::OnTimer(uint32_t parameter) { Tell(&CElement::OnTimer, parameter); }

void CView::FocusIn() { Tell(&CElement::OnFocusIn); }

void CView::FocusOut() { Tell(&CElement::OnFocusOut); }

void CView::SendMessage(ViewMessage message) { Tell(&CElement::OnMessage, message); }

void CView::SendMessageToAncestor(ViewMessage message) {
  CView* above = parent_;
  while (above && !above->controller_) above = above->parent_;
  if (!above) return;
  const KeepAlive guard(this);
  above->SendMessage(message);
}

void CView::BroadcastMessage(ViewMessage message) {
  const KeepAlive guard(this);
  SendMessage(message);
  // A receiver may reorder or remove its siblings.
  std::vector<Ref<CView>> children;
  for (CView& child : Children()) children.emplace_back(&child);
  for (const Ref<CView>& child : children) child->BroadcastMessage(message);
}

void CView::AddListener(ViewChanges changes, CView& owner, std::function<void()> run) {
  RemoveListeners(nullptr);
  listeners_.push_back({changes, MakeRef<CDeferredCall>(owner, std::move(run))});
}

void CView::RemoveListeners(const CView* owner) {
  std::erase_if(listeners_, [&](const Listener& entry) { return entry.call->owner() == owner; });
}

void CView::Notify(ViewChanges changes) {
  for (const Listener& listener : listeners_) {
    if (listener.changes.Has(changes)) listener.call->Post();
  }
}

CView* CView::NextFocusable(CView* from) {
  return FindFocusable(from, &CView::GetNextSibling, &CView::GetFirstChild);
}

CView* CView::PrevFocusable(CView* from) {
  return FindFocusable(from, &CView::GetPrevSibling, &CView::GetLastChild);
}

void CView::UpdateActiveLeaf() {
  if (!track_active_) return;
  const KeepAlive guard(this);
  if (CView* earlier = std::exchange(active_leaf_, nullptr).get()) earlier->SetActive(false);

  CView* leaf = this;
  while (leaf->active_child_ && leaf->active_child_ != leaf) leaf = leaf->active_child_.get();
  active_leaf_ = leaf;
  leaf->SetActive(true);
}

void CView::SetActive(bool active) {
  active_ = active;
  Tell(&CElement::OnActiveChanged);
}

}  // namespace vorn::toolkit
