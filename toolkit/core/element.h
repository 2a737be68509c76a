// The meaning of a view: an element paints it and receives its input.
//
// An element belongs to its view and the view to its parent, so `Create<CLabel>(parent)` is all it
// takes to make one and `view().Remove()` to be rid of it. An element may keep plain references to
// the views and elements that it made below itself; for any other it keeps a Weak.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/core/view.h"

namespace vorn::toolkit {

// Compared by identity.
struct ClassInfo {
  std::u16string_view name;
};

class CElement : public WeakTarget {
 public:
  // The view and its children are still there, but its parent may not be.
  virtual ~CElement() = default;

  CView& view() const { return view_; }

  // A class that others look for declares `static constexpr ClassInfo kClassInfo` and overrides
  // this to know it.
  virtual bool IsKindOf(const ClassInfo& /*info*/) const { return false; }

  template <typename T>
  T* As() {
    return IsKindOf(T::kClassInfo) ? static_cast<T*>(this) : nullptr;
  }

  // In the view's own coordinates, over its background and image. Needs DrawsContent.
  virtual void Paint(graphics::Canvas& /*canvas*/) {}

  // Unless they are overridden, these go on to the parent view.
  virtual void OnPress(const PointerEvent& event);
  virtual void OnRelease(const PointerEvent& event);
  virtual void OnReleaseElsewhere(const PointerEvent& event);
  virtual void OnClick(const PointerEvent& event);
  virtual void OnMiddle(const PointerEvent& event);
  virtual void OnHover(const PointerEvent& event);
  virtual void OnLeave(const PointerEvent& event);

  virtual void OnDrag(const PointerEvent& /*event*/) {}
  // Whether the wheel's turn was used; if not, the view's parent is asked.
  virtual bool OnWheel(WheelTurn /*turn*/) { return false; }
  // Whether the key was used.
  virtual bool OnKey(KeyAction /*action*/) { return false; }
  virtual void OnFocusIn() {}
  virtual void OnFocusOut() {}
  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}
  virtual void OnTimer(uint32_t /*parameter*/) {}
  virtual void OnMessage(ViewMessage /*message*/) {}
  virtual void OnActiveChanged() {}

 protected:
  // Makes the element's view as the parent's last child.
  explicit CElement(CView& parent);

 private:
  template <typename T, typename... Arguments>
  friend T& Create(CView& parent, Arguments&&... arguments);
  friend class CView;

  static void HandToView(std::unique_ptr<CElement> element);

  CView& view_;
};

// The one way to make an element. The parent's layout hears of it once it is complete.
template <typename T, typename... Arguments>
T& Create(CView& parent, Arguments&&... arguments) {
  auto element = std::make_unique<T>(parent, std::forward<Arguments>(arguments)...);
  T& created = *element;
  CElement::HandToView(std::move(element));
  return created;
}

// The view's controller if it is a T, else null. The view may be null.
template <typename T>
T* ControllerAs(const CView* view) {
  return view && view->GetController() ? view->GetController()->As<T>() : nullptr;
}

// The nearest T above the view.
template <typename T>
T* FindAncestor(const CView& view) {
  for (CView* above = view.GetParent(); above; above = above->GetParent()) {
    if (T* found = ControllerAs<T>(above)) return found;
  }
  return nullptr;
}

}  // namespace vorn::toolkit
