// The tie between one node and its widget. menu_tree.h is the way in.
#pragma once

#include "frontend/menu/menu_node.h"

namespace vorn::frontend {

class NodeWidgets {
 public:
  // Makes the node's widget under its parent's, or on the desktop, and gives it its owner, its
  // attributes and the event handler. False when there is no widget to make or no place for it.
  static bool Create(MenuNode& node);

  // Tells the widget what the node's pending refresh asks for.
  static void Update(MenuNode& node, bool may_take_focus);

 private:
  // Its owner, its attributes and the event handler, before any value reaches it.
  static void AttachNodeWidget(const MenuNode& node, toolkit::CControl& widget);
};

}  // namespace vorn::frontend
