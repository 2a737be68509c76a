// The views that can take the keyboard focus, in order, and the one that has it.
#pragma once

#include <span>
#include <vector>

#include "toolkit/core/view.h"

namespace vorn::toolkit {

// "First" is the view that was added first.
enum class FocusSearch : uint8_t {
  kPreviousEnabled = 1,
  kNextEnabled = 2,
  kFirst = 3,
  kLast = 4,
  kLastEnabled = 5,
  kFirstEnabled = 6,
  kCurrent = 7,
};

class CFocusGroup : public WeakTarget {
 public:
  // Offers the key to the focused view, then to its ancestors, until one uses it.
  void OnKey(KeyAction action);

  // A view that is a member already keeps its place.
  void Add(CView& view, bool enabled);
  // Enabled, right after the anchor.
  void InsertRun(CView* anchor, std::span<CView* const> views);
  void RemoveRun(CView* anchor, std::span<CView* const> views);
  // These members take the places that they hold between them, in this order.
  void Reorder(std::span<CView* const> views);
  void Clear();

  // Only an enabled member takes the focus.
  void Select(CView* view);
  void Deselect(CView* view);
  void SelectFirstEnabled() { Select(Find(FocusSearch::kFirstEnabled)); }
  void EnsureFocus();
  CView* Find(FocusSearch search) const;

 private:
  struct Member {
    Weak<CView> view;
    bool enabled = true;
  };
  using Members = std::vector<Member>;

  Members::iterator Locate(const CView* view);
  bool IsEnabled(const CView* view);
  CView* KeyTarget(CView& focused);
  void DropFocus();

  Members members_;
  Weak<CView> current_;
};

}  // namespace vorn::toolkit
