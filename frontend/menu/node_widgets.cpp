#include "frontend/menu/node_widgets.h"

#include "frontend/menu/control_events.h"
#include "frontend/menu/widget_factory.h"
#include "platform/hardware/profile.h"
#include "toolkit/core/desktop.h"

namespace vorn::frontend {
namespace {

using toolkit::CControl;
using toolkit::FactoryType;

toolkit::CView* ViewToJoin(const MenuNode& node) {
  const MenuNode* parent = node.parent();
  if (!parent) return &toolkit::CDesktop::GetInstance().GetView();
  return parent->widget() ? parent->widget()->GetContentView() : parent->view();
}

// An editor may show what was typed into it; any other widget shows the value that it was given.
bool MayHaveDrifted(FactoryType type) {
  using enum FactoryType;
  return type == kTextInput || type == kDropDown || type == kOptionList || type == kStack ||
         type == kFlow;
}

void RefreshNodeText(const MenuNode& node, CControl& widget, bool rebound) {
  toolkit::Value value = node.descriptor().GetDescriptorValue();
  if (!toolkit::HasValue(value)) return;
  const bool known =
      widget.GetValueKind() == node.value_kind && toolkit::SameValue(widget.GetValue(), value);
  if (known && !rebound && !MayHaveDrifted(node.factory_type())) return;
  widget.SetValueKind(node.value_kind);
  widget.SetValue(std::move(value));
}

// Whether the widget got other data than it had.
bool RefreshNodeData(const MenuNode& node, CControl& widget) {
  toolkit::BoundData data = node.descriptor().BuildBoundData();
  if (data == widget.GetBoundData()) return false;
  widget.BindData(std::move(data));
  return true;
}

void RefreshNodeFocusable(const MenuNode& node, CControl& widget) {
  widget.SetFocusable(node.descriptor().IsFocusable());
}

void RefreshNodeState(const MenuNode& node, CControl& widget) {
  widget.SetState(node.descriptor().GetDescriptorCondition());
}

}  // namespace

bool NodeWidgets::Create(MenuNode& node) {
  const hardware::ProfileScope profile(hardware::ProfileStep::kWidgetCreation);
  toolkit::CView* parent = ViewToJoin(node);
  if (!parent) return false;
  node.pending_refresh_ = Refresh::kData;
  if (node.factory_type() == FactoryType::kBareView) {
    const toolkit::CDesktop& desktop = toolkit::CDesktop::GetInstance();
    node.view_ = &parent->AddChild();
    node.view_->SetSize(desktop.GetWidth(), desktop.GetHeight());
    return true;
  }

  CControl* widget = node.make_widget ? &node.make_widget(*parent)
                                      : CreateNodeWidget(node.factory_type(), *parent);
  if (!widget) return false;
  node.widget_ = widget;
  node.view_ = &widget->view();
  AttachNodeWidget(node, *widget);
  return true;
}

void NodeWidgets::AttachNodeWidget(const MenuNode& node, CControl& widget) {
  widget.SetOwner(&node.descriptor());
  widget.ApplyAttributes(toolkit::ScaleAttributes({node.attributes_}));
  widget.SetCallback(
      [owner = std::weak_ptr(node.descriptor_)](auto*, toolkit::ControlEvent& event) {
        // The share keeps the descriptor while its handler destroys the tree.
        if (const auto descriptor = owner.lock(); descriptor && descriptor->node())
          HandleControlEvent(*descriptor, event);
      });
}

void NodeWidgets::Update(MenuNode& node, bool may_take_focus) {
  const hardware::ProfileScope profile(hardware::ProfileStep::kValueFill);
  const Refresh level = std::exchange(node.pending_refresh_, Refresh::kNothing);
  if (level == Refresh::kNothing || !node.widget()) return;
  CControl& widget = *node.widget();
  const toolkit::KeepAlive keep(&widget.view());
  const toolkit::Weak<MenuNode> alive = &node;

  const bool rebound = level >= Refresh::kData && RefreshNodeData(node, widget);
  if (alive && level >= Refresh::kText) RefreshNodeText(node, widget, rebound);
  if (!alive) return;
  if (level >= Refresh::kData) RefreshNodeFocusable(node, widget);
  RefreshNodeState(node, widget);
  if (may_take_focus) widget.RegisterFocus();
}

}  // namespace vorn::frontend
