// Every screen of the graphical setup is a tree of these. A node says which widget to make and
// what it stands for; menu_tree.h makes the widgets and keeps them current.
#pragma once

#include <memory>
#include <vector>

#include "frontend/menu/layout_record.h"
#include "frontend/menu/menu_item.h"

namespace vorn::frontend {

// What a node's widget must be told before it is next shown. Each level includes those below it.
enum class Refresh : uint8_t {
  kNothing = 0,
  kState = 1,
  kText = 2,
  kData = 4,
  kWidgets = 8,  // Those of the whole subtree are made anew.
};

// A node owns its children and takes its widget off the screen when it goes.
class MenuNode final : public toolkit::WeakTarget {
 public:
  // With a FrontEndItem, unless it is given another descriptor. The record's parent is not read.
  explicit MenuNode(const LayoutRecord& record,
                    std::shared_ptr<MenuItemDescriptor> descriptor = {});
  ~MenuNode();

  ItemId id() const { return id_; }
  toolkit::FactoryType factory_type() const { return factory_type_; }
  MenuItemDescriptor& descriptor() const { return *descriptor_; }
  // Only for a node that was made with one.
  FrontEndItem& item() const;

  // The tree.
  MenuNode* parent() const { return parent_; }
  MenuNode& root() { return parent_ ? parent_->root() : *this; }
  bool IsInside(const MenuNode& ancestor) const;
  const std::vector<std::unique_ptr<MenuNode>>& children() const { return children_; }
  MenuNode& AppendChildNode(std::unique_ptr<MenuNode> child);
  MenuNode& Add(const LayoutRecord& record, std::shared_ptr<MenuItemDescriptor> descriptor = {});
  // Those records that name no parent, or this node, become its children.
  void Add(std::span<const LayoutRecord> records);
  void RemoveChildNode(const MenuNode& child);
  void RemoveChildren();

  // The first descendant with that id, depth first; never this node itself.
  MenuNode* FindNodeById(ItemId id);
  // The same for one that must be there, or this node.
  MenuNode& operator[](ItemId id);
  MenuNode* FindNodeByDescriptor(const toolkit::ControlOwner* descriptor);

  // Calls `visit` with this node and then its descendants. It may change the tree.
  void ForEachNode(const std::function<void(MenuNode&)>& visit);
  void ForEachChild(const std::function<void(MenuNode&)>& visit);

  // The widget; null until the tree is shown.
  toolkit::CControl* widget() const { return widget_.get(); }
  toolkit::CView* view() const { return view_.get(); }
  // The caller knows the class from the factory type.
  template <typename Widget>
  Widget* WidgetAs() const {
    return static_cast<Widget*>(widget());
  }

  // In design pixels. A widget that exists already is given them at once.
  void AddAttributes(toolkit::AttributeList more);
  void AddAttributes(std::initializer_list<toolkit::Attribute> more);
  void SetPlace(const Place& place);

  // For a node with a FrontEndItem. The widget follows at the next ApplyTreeChanges.
  void SetValue(toolkit::Value value);
  void SetText(std::u16string_view text) { SetValue(std::u16string(text)); }
  void SetStringId(EFI_STRING_ID id);
  void SetData(toolkit::BoundData data);
  void SetState(toolkit::ControlState state);
  void SetShown(bool shown);
  void SetEnabled(bool enabled);

  Refresh pending_refresh() const { return pending_refresh_; }
  // Never lowers it.
  void RaiseRefresh(Refresh level) { pending_refresh_ = std::max(pending_refresh_, level); }

  // The factory type's usual one at first.
  toolkit::ValueKind value_kind;
  // Makes a widget of a class that the factory does not know.
  toolkit::CControl& (*make_widget)(toolkit::CView& parent) = nullptr;
  // For a root: the redirected console makes way for it.
  bool is_popup = false;

 private:
  friend class NodeWidgets;

  void Retire();

  ItemId id_;
  toolkit::FactoryType factory_type_;
  std::shared_ptr<MenuItemDescriptor> descriptor_;
  FrontEndItem* item_ = nullptr;
  std::vector<toolkit::Attribute> attributes_;
  Refresh pending_refresh_ = Refresh::kData;
  toolkit::Weak<toolkit::CControl> widget_;
  toolkit::Weak<toolkit::CView> view_;
  MenuNode* parent_ = nullptr;
  std::vector<std::unique_ptr<MenuNode>> children_;
};

using MenuTree = std::unique_ptr<MenuNode>;

// The first record is the root.
MenuTree BuildMenuTree(std::span<const LayoutRecord> layout);

}  // namespace vorn::frontend
