// Places the children of the view that owns it.
#pragma once

#include "platform/base/scope.h"

namespace vorn::toolkit {

class CView;

class CLayout : Pinned {
 public:
  virtual ~CLayout() = default;

  virtual void Relayout(CView& view) = 0;
  virtual void ChildAdded(CView& view, CView& /*child*/) { Relayout(view); }
  // The child is no longer among the view's children, and is about to be destroyed.
  virtual void ChildRemoved(CView& view, CView& /*child*/) { Relayout(view); }
  // Puts the children back into the order in which they were added.
  virtual void RelinkItems(CView& /*view*/) {}
};

}  // namespace vorn::toolkit
