#include "toolkit/core/focus_group.h"

#include <algorithm>

#include "toolkit/core/render_manager.h"

namespace vorn::toolkit {
namespace {

template <typename Iterator>
CView* FirstOf(Iterator member, Iterator end, bool enabled_only) {
  for (; member != end; ++member) {
    if (member->view && (member->enabled || !enabled_only)) return member->view.get();
  }
  return nullptr;
}

}  // namespace

CFocusGroup::Members::iterator CFocusGroup::Locate(const CView* view) {
  if (!view) return members_.end();
  return std::ranges::find_if(members_, [&](const Member& member) { return member.view == view; });
}

bool CFocusGroup::IsEnabled(const CView* view) {
  const auto member = Locate(view);
  return member != members_.end() && member->enabled;
}

CView* CFocusGroup::KeyTarget(CView& focused) {
  const auto member = focused.GetKeyForward() ? Locate(&focused) : members_.end();
  CView* const next =
      member == members_.end() ? nullptr : FirstOf(member + 1, members_.end(), false);
  return next ? next : &focused;
}

void CFocusGroup::OnKey(KeyAction action) {
  CView* const focused = current_.get();
  if (!focused) {
    if (CView* view = CRenderManager::GetInstance().GetDefaultKeyView()) view->OnKey(action);
    return;
  }
  const KeepAlive guard(focused);
  if (KeyTarget(*focused)->OnKey(action)) return;
  for (CView* above = focused->GetParent(); above; above = above->GetParent()) {
    if (above->OnKey(action)) return;
  }
}

void CFocusGroup::Add(CView& view, bool enabled) {
  if (const auto member = Locate(&view); member != members_.end()) {
    member->enabled = enabled;
    return;
  }
  if (members_.size() == members_.capacity()) {
    std::erase_if(members_, [](const Member& member) { return !member.view; });
  }
  members_.push_back({&view, enabled});
}

void CFocusGroup::InsertRun(CView* anchor, std::span<CView* const> views) {
  if (Locate(anchor) == members_.end()) return;
  for (CView* view : views) {
    if (!view || view == anchor) continue;
    if (const auto member = Locate(view); member != members_.end()) members_.erase(member);
    members_.insert(Locate(anchor) + 1, {view});
    anchor = view;
  }
}

void CFocusGroup::RemoveRun(CView* anchor, std::span<CView* const> views) {
  if (views.empty() || Locate(anchor) == members_.end() || Locate(views.back()) == members_.end()) {
    return;
  }
  for (const CView* view : views) {
    if (const auto member = Locate(view); member != members_.end()) members_.erase(member);
    if (current_ == view) current_ = nullptr;
  }
}

void CFocusGroup::Reorder(std::span<CView* const> views) {
  Members run;
  std::vector<Members::iterator> places;
  for (const CView* view : views) {
    const auto member = Locate(view);
    if (member == members_.end()) continue;
    run.push_back(std::exchange(*member, {}));
    places.insert(std::ranges::lower_bound(places, member), member);
  }
  for (size_t index = 0; index < run.size(); ++index) *places[index] = run[index];
}

void CFocusGroup::Clear() {
  if (!App().IsQuitting()) DropFocus();
  current_ = nullptr;
  members_.clear();
}

// The view is told last, so that a handler that moves the focus does not tell it a second time.
void CFocusGroup::DropFocus() {
  if (CView* view = std::exchange(current_, nullptr).get()) view->FocusOut();
}

void CFocusGroup::Select(CView* view) {
  if (!IsEnabled(view)) return;
  const Weak<CView> wanted = view;
  DropFocus();
  // Losing the focus can commit a value, and that can rebuild the page and place the focus anew.
  if (!IsEnabled(wanted.get())) return;
  DropFocus();
  if (!wanted) return;
  current_ = wanted;
  wanted->FocusIn();
}

void CFocusGroup::Deselect(CView* view) {
  if (current_ == view) DropFocus();
}

void CFocusGroup::EnsureFocus() {
  if (!IsEnabled(current_.get())) SelectFirstEnabled();
}

CView* CFocusGroup::Find(FocusSearch search) const {
  const auto is_current = [&](const Member& member) {
    return current_ && member.view == current_.get();
  };
  const auto after_current = [&](auto first, auto end) {
    const auto current = std::find_if(first, end, is_current);
    return current == end ? nullptr : FirstOf(current + 1, end, true);
  };
  switch (search) {
    case FocusSearch::kPreviousEnabled: return after_current(members_.rbegin(), members_.rend());
    case FocusSearch::kNextEnabled: return after_current(members_.begin(), members_.end());
    case FocusSearch::kFirst:
    case FocusSearch::kFirstEnabled:
      return FirstOf(members_.begin(), members_.end(), search == FocusSearch::kFirstEnabled);
    case FocusSearch::kLast:
    case FocusSearch::kLastEnabled:
      return FirstOf(members_.rbegin(), members_.rend(), search == FocusSearch::kLastEnabled);
    case FocusSearch::kCurrent: return current_.get();
  }
  return nullptr;
}

}  // namespace vorn::toolkit
