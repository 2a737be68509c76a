#include "frontend/menu/menu_tree.h"

#include "frontend/menu/node_widgets.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/tooltips.h"
#include "platform/base/port.h"
#include "toolkit/core/application.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/core/timer.h"

namespace vorn::frontend {
namespace {

using toolkit::App;
using toolkit::Weak;

constexpr std::chrono::seconds kPageTick{1};

struct ModalLoop {
  Weak<MenuNode> tree;
  bool ended = false;
};

struct State {
  toolkit::Timer page_timer_slot;      // Aimed at the root view of the tree in front.
  std::vector<ModalLoop> modal_loops;  // The innermost is last.
};

// The focus groups only ever hold the widgets of the tree in front, in the tree's order.
void RegisterTreeFocus(MenuNode& root) {
  App().ClearFocusGroups();
  root.ForEachNode([](MenuNode& node) {
    if (node.widget()) node.widget()->RegisterFocus();
  });
}

// Whether it made widgets.
bool ApplyPending(MenuNode& node) {
  const Weak<MenuNode> alive = &node;
  bool rebuilt = false;
  if (node.pending_refresh() == Refresh::kWidgets) DetachTreeWidgets(node);
  if (alive && !node.view()) rebuilt = NodeWidgets::Create(node);
  if (!alive || !node.view()) return false;

  NodeWidgets::Update(node, IsShown(&node.root()));
  if (alive) node.ForEachChild([&](MenuNode& child) { rebuilt |= ApplyPending(child); });
  return rebuilt;
}

void AimPageTimer(toolkit::CView& view) {
  Global<State>().page_timer_slot =
      toolkit::CTimerManager::GetInstance().AddViewTimer(view, kPageTick);
}

MenuNode* InnermostModalTree() {
  return IsModalRunning() ? Global<State>().modal_loops.back().tree.get() : nullptr;
}

void ShowTreeBehind() {
  if (MenuNode* dialog = InnermostModalTree()) return ShowMenuTree(dialog);
  ShowCurrentTree();
}

// The application has one request to end "the" modal loop; this keeps one for each.
class ModalScope : Pinned {
 public:
  enum Length : bool { kUntilEnded, kOnePass };

  ModalScope(MenuNode* tree, Length length)
      : one_pass_(toolkit::Shared().modal_single_pass_flag, length == kOnePass) {
    loops_.push_back({tree});
    App().QuitModal(false);
  }
  ~ModalScope() {
    loops_.pop_back();
    App().QuitModal(!loops_.empty() && loops_.back().ended);
  }

 private:
  std::vector<ModalLoop>& loops_ = Global<State>().modal_loops;
  ScopedValue<bool> one_pass_;
};

}  // namespace

void ShowMenuTree(MenuNode* root, const MenuItemDescriptor* focus) {
  if (!root) return;
  const Weak<MenuNode> alive = root;
  const bool tree_showing = !IsShown(root) || !root->view();
  HideTooltip();
  if (tree_showing) {
    App().CancelPointerCapture();
    App().ClearFocusGroups();
    if (!alive) return;
    Menus().shown_tree = root;
    Menus().popup_closed = true;
  }
  CreateTreeWidgets(*root);
  ApplyTreeChanges(root);
  if (!alive || !root->view()) return;

  toolkit::CView& view = *root->view();
  view.BringToFront();
  Port<ConsoleWindowPort>().TreeShown(*root);
  toolkit::CRenderManager::GetInstance().SetDefaultKeyView(&view);
  if (tree_showing) {
    RegisterTreeFocus(*root);
    AimPageTimer(view);
    view.Invalidate();
  }
  if (const MenuNode* node = focus ? root->FindNodeByDescriptor(focus) : nullptr) FocusNode(*node);
  App().EnsureFocus();
}

void ShowCurrentTree() { ShowMenuTree(Menus().current_tree.get(), Menus().focus_descriptor.get()); }

void SwitchToTree(MenuNode& root, MenuItemDescriptor* focus) {
  Menus().current_tree = &root;
  Menus().focus_descriptor = focus;
  ShowCurrentTree();
}

void RunModalTree(MenuNode& root, const MenuItemDescriptor* focus) {
  {
    const ModalScope modal(&root, ModalScope::kUntilEnded);
    ShowMenuTree(&root, focus);
    App().ForgetLeftButton();
    App().RunModal();
  }
  ShowTreeBehind();
}

void EndModal() {
  if (!IsModalRunning()) return;
  Global<State>().modal_loops.back().ended = true;
  App().QuitModal();
}

bool IsModalRunning() { return !Global<State>().modal_loops.empty(); }

void DismissDialog() {
  if (IsShown(InnermostModalTree())) return EndModal();
  ShowTreeBehind();
}

void RunOneModalPass() {
  const ModalScope modal(Menus().shown_tree.get(), ModalScope::kOnePass);
  App().RunModal();
}

void CreateTreeWidgets(MenuNode& node) {
  if (node.view() || NodeWidgets::Create(node)) node.ForEachChild(CreateTreeWidgets);
}

void DetachTreeWidgets(MenuNode& node) {
  if (!node.view()) return;
  App().ClearPointerHover();
  node.view()->Remove();
}

void ApplyTreeChanges(MenuNode* node) {
  // A tree that was never shown stays off the desktop; its changes wait.
  if (!node || !node->root().view()) return;
  const Weak<MenuNode> root = &node->root();
  if (!ApplyPending(*node) || !IsShown(root.get())) return;

  // New widgets have joined the focus order at its end.
  std::vector<toolkit::CView*> order;
  root->ForEachNode([&](MenuNode& each) {
    if (each.view() && each.view()->IsFocusable()) order.push_back(each.view());
  });
  App().ReorderFocus(order);
}

void RefreshTreeValues(MenuNode* node) {
  if (node) node->ForEachNode([](MenuNode& each) { each.RaiseRefresh(Refresh::kData); });
}

void FocusNode(const MenuNode& node) { App().SetFocus(node.view()); }

}  // namespace vorn::frontend
