// Turns menu trees into widgets on the desktop, keeps them current, and knows which tree is shown.
//
// A tree's widgets are made when it is first shown and stay until the tree goes; showing another
// only brings that one to the front. To change what a tree shows, change its nodes and call
// ApplyTreeChanges.
#pragma once

#include "frontend/menu/menu_node.h"
#include "platform/base/global.h"

namespace vorn::frontend {

struct MenuState {
  // The tree in front.
  toolkit::Weak<MenuNode> shown_tree;
  // The tree that the user works in, to which dialogs return, and where its focus then goes.
  toolkit::Weak<MenuNode> current_tree;
  toolkit::Weak<MenuItemDescriptor> focus_descriptor;
  // False while a drop-down's list or an editor's panel is open.
  bool popup_closed = true;
};

inline MenuState& Menus() { return Global<MenuState>(); }

inline bool IsShown(const MenuNode* root) { return root && Menus().shown_tree == root; }
inline bool IsCurrent(const MenuNode* root) { return root && Menus().current_tree == root; }

// The focus goes to that descriptor's widget if it is in the tree. A null root does nothing.
void ShowMenuTree(MenuNode* root, const MenuItemDescriptor* focus = nullptr);
void ShowCurrentTree();
// Makes it the current tree, and shows it.
void SwitchToTree(MenuNode& root, MenuItemDescriptor* focus = nullptr);

// Shows the tree and runs the loop until EndModal or DismissDialog. Then it shows the modal dialog
// that it interrupted, or else the current tree.
void RunModalTree(MenuNode& root, const MenuItemDescriptor* focus = nullptr);
void EndModal();
// Only F12 of the hot keys works meanwhile.
bool IsModalRunning();
// Ends the modal loop if the shown tree runs one, and otherwise shows what lies behind it.
void DismissDialog();

// One pass of the loop, for work that keeps the processor: the screen catches up.
void RunOneModalPass();

// Makes the missing widgets of a tree, or of a subtree whose parent has one, without showing it.
void CreateTreeWidgets(MenuNode& node);
void DetachTreeWidgets(MenuNode& node);

// Carries out the pending refreshes, and makes the widgets of nodes that were added.
void ApplyTreeChanges(MenuNode* node);

// Marks every node to be read again, at the next ApplyTreeChanges.
void RefreshTreeValues(MenuNode* node);

// For a node that has a widget.
void FocusNode(const MenuNode& node);

}  // namespace vorn::frontend
