#include "engine/variables/hii_notifications.h"

#include <algorithm>

#include "engine/forms/dynamic_pages.h"
#include "engine/variables/refresh_hold.h"
#include "engine/variables/shown_state.h"
#include "platform/base/global.h"
#include "platform/uefi/services.h"

namespace vorn::engine {
namespace {

constexpr auto kNew = EFI_HII_DATABASE_NOTIFY_NEW_PACK;
constexpr auto kRemove = EFI_HII_DATABASE_NOTIFY_REMOVE_PACK;
constexpr auto kAdd = EFI_HII_DATABASE_NOTIFY_ADD_PACK;

using Nodes = std::vector<HiiNotifyNode>;

// A notification can interrupt the main code, so `nodes` is touched only at TPL_NOTIFY.
struct HiiNotifyQueue {
  Nodes nodes;
  bool in_use = false;
  bool removal_waiting = false;  // Its pages keep their ids for forms that may come back.
};

HiiNotifyQueue& Queue() { return Global<HiiNotifyQueue>(); }

bool Matters(std::span<const HiiNotifyNode> nodes, size_t position) {
  const HiiNotifyNode& node = nodes[position];
  if (!IsHandleHeld(node.handle)) return node.type == kNew;

  const auto comes_later = [later = nodes.subspan(position + 1)](const HiiNotifyNode& wanted) {
    return std::ranges::find(later, wanted) != later.end();
  };
  if (comes_later(node) || comes_later({node.handle, kRemove})) return false;
  // A list that came and went since the last pass never had pages to remove.
  const HiiNotifyNode& oldest = *std::ranges::find(nodes, node.handle, &HiiNotifyNode::handle);
  return node.type != kRemove || oldest.type != kNew;
}

void CommitWaitingRemoval() {
  // Pages that cannot be committed are committed with the next change.
  if (std::exchange(Queue().removal_waiting, false)) IgnoreError(CommitPageChanges());
}

// The forms are read only now, so a list that has changed again, or gone, leaves no stale pages.
void Apply(const HiiNotifyNode& node) {
  NoteShownChange();
  if (node.type == kNew) {
    CommitWaitingRemoval();
    // A package list that cannot be read brings no pages; the others still do.
    IgnoreError(AddHandlePages(node.handle));
  } else if (node.type == kRemove) {
    CommitWaitingRemoval();
    RemoveHandlePages(node.handle);
    Queue().removal_waiting = true;
  } else if (node.type == kAdd) {
    // A package list that cannot be read brings no pages; the others still do.
    IgnoreError(AddHandlePages(node.handle));
    Queue().removal_waiting = false;
    // Pages that cannot be committed are committed with the next change.
    IgnoreError(CommitPageChanges());
  }
}

Nodes TakePrunedNodes() {
  const uefi::RaisedTpl lock(TPL_NOTIFY);
  // Its status only says whether a node is left; they are taken either way.
  IgnoreError(ProcessHiiNotifications());
  return std::exchange(Queue().nodes, {});
}

}  // namespace

EFI_STATUS HiiPackageNotify(EFI_HII_PACKAGE_TYPE, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*,
                            EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE type) {
  const uefi::RaisedTpl lock(TPL_NOTIFY);
  Queue().nodes.push_back({handle, type});
  return EFI_SUCCESS;
}

bool HiiNotifyPendingFlag() { return !Queue().nodes.empty(); }

EFI_STATUS ProcessHiiNotifications() {
  const uefi::RaisedTpl lock(TPL_NOTIFY);
  const Nodes nodes = std::exchange(Queue().nodes, {});
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (Matters(nodes, i)) Queue().nodes.push_back(nodes[i]);
  }
  if (nodes.empty()) return EFI_SUCCESS;
  if (Queue().nodes.empty()) return EFI_ABORTED;
  return IsHandleHeld(nodes.front().handle) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

bool ApplyHiiNotifications() {
  if (!HiiNotifyPendingFlag() || Queue().in_use) return false;
  const RefreshHold hold;
  const ScopedValue in_use(Queue().in_use, true);
  const Nodes nodes = TakePrunedNodes();
  for (const HiiNotifyNode& node : nodes) Apply(node);
  return !nodes.empty();
}

void DropHiiNotifications() {
  const uefi::RaisedTpl lock(TPL_NOTIFY);
  Queue().nodes.clear();
}

std::vector<HiiNotifyNode> QueuedHiiNotifications() {
  const uefi::RaisedTpl lock(TPL_NOTIFY);
  return Queue().nodes;
}

}  // namespace vorn::engine
