#include "frontend/menu/menu_node.h"

namespace vorn::frontend {
namespace {

using toolkit::ControlState;

toolkit::ValueKind UsualValueKind(toolkit::FactoryType type) {
  using enum toolkit::FactoryType;
  using toolkit::ValueKind;
  switch (type) {
    case kSwitch: return ValueKind::kBoolean;
    case kDropDown:
    case kOptionList: return ValueKind::kOneOf;
    case kDateEditor: return ValueKind::kDate;
    case kTimeEditor: return ValueKind::kTime;
    case kProgressBar: return ValueKind::kInt64;
    case kImageValueItem: return ValueKind::kMonitorText;
    case kStack:
    case kFlow: return ValueKind::kItemOrder;
    default: return ValueKind::kText;
  }
}

}  // namespace

MenuNode::MenuNode(const LayoutRecord& record, std::shared_ptr<MenuItemDescriptor> descriptor)
    : value_kind(UsualValueKind(record.type)),
      id_(record.id),
      factory_type_(record.type),
      descriptor_(std::move(descriptor)) {
  if (!descriptor_) {
    auto item = std::make_shared<FrontEndItem>();
    item->string_id = record.text;
    if (record.handler) item->on_commit = [handler = record.handler](const auto&) { handler(); };
    item_ = item.get();
    descriptor_ = std::move(item);
  }
  descriptor_->node_ = this;
  AddAttributes(record.style);
  SetPlace(record.place);
  AddAttributes(record.more);
}

MenuNode::~MenuNode() {
  // Deaf first: a widget that loses the focus as it goes may still report.
  Retire();
  if (view_) view_->Remove();
}

void MenuNode::Retire() {
  if (expired()) return;
  Expire();
  descriptor_->node_ = nullptr;
  for (const auto& child : children_) child->Retire();
}

FrontEndItem& MenuNode::item() const {
  VORN_ASSERT(item_);
  return *item_;
}

bool MenuNode::IsInside(const MenuNode& ancestor) const {
  return this == &ancestor || (parent_ && parent_->IsInside(ancestor));
}

MenuNode& MenuNode::AppendChildNode(std::unique_ptr<MenuNode> child) {
  child->parent_ = this;
  return *children_.emplace_back(std::move(child));
}

MenuNode& MenuNode::Add(const LayoutRecord& record,
                        std::shared_ptr<MenuItemDescriptor> descriptor) {
  return AppendChildNode(std::make_unique<MenuNode>(record, std::move(descriptor)));
}

void MenuNode::Add(std::span<const LayoutRecord> records) {
  // Parents are looked for among the new nodes first, so that one table can be added many times.
  std::vector<MenuNode*> added;
  for (const LayoutRecord& record : records) {
    const auto fresh = std::find_if(added.rbegin(), added.rend(), [&](const MenuNode* node) {
      return node->id_ == record.parent;
    });
    MenuNode& parent = record.parent == kNoItem ? *this
                       : fresh != added.rend()  ? **fresh
                                                : (*this)[record.parent];
    added.push_back(&parent.Add(record));
  }
}

void MenuNode::RemoveChildNode(const MenuNode& child) {
  const auto found = std::ranges::find(children_, &child, &std::unique_ptr<MenuNode>::get);
  if (found == children_.end()) return;
  const std::unique_ptr<MenuNode> removed =
      std::move(*found);  // Dies with the list in order again.
  children_.erase(found);
}

void MenuNode::RemoveChildren() { std::exchange(children_, {}).clear(); }

MenuNode* MenuNode::FindNodeById(ItemId id) {
  for (const auto& child : children_) {
    if (child->id_ == id) return child.get();
    if (MenuNode* found = child->FindNodeById(id)) return found;
  }
  return nullptr;
}

MenuNode& MenuNode::operator[](ItemId id) {
  MenuNode* found = id == id_ ? this : FindNodeById(id);
  VORN_ASSERT(found);
  return *found;
}

MenuNode* MenuNode::FindNodeByDescriptor(const toolkit::ControlOwner* descriptor) {
  if (descriptor_.get() == descriptor) return this;
  for (const auto& child : children_) {
    if (MenuNode* found = child->FindNodeByDescriptor(descriptor)) return found;
  }
  return nullptr;
}

void MenuNode::ForEachChild(const std::function<void(MenuNode&)>& visit) {
  std::vector<toolkit::Weak<MenuNode>> children;
  children.reserve(children_.size());
  for (const auto& child : children_) children.emplace_back(child.get());
  for (const auto& child : children) {
    if (child) visit(*child);
  }
}

void MenuNode::ForEachNode(const std::function<void(MenuNode&)>& visit) {
  const toolkit::Weak<MenuNode> self = this;
  visit(*this);
  if (self) ForEachChild([&](MenuNode& child) { child.ForEachNode(visit); });
}

void MenuNode::AddAttributes(toolkit::AttributeList more) {
  for (const toolkit::Attribute& attribute : more) {
    std::erase_if(attributes_,
                  [&](const toolkit::Attribute& old) { return old.Id() == attribute.Id(); });
    attributes_.push_back(attribute);
  }
  if (!widget_) return;
  widget_->ApplyAttributes(toolkit::ScaleAttributes({more}));
  widget_->UpdateStateStyle();
}

void MenuNode::AddAttributes(std::initializer_list<toolkit::Attribute> more) {
  AddAttributes(toolkit::AttributeList(more.begin(), more.size()));
}

void MenuNode::SetPlace(const Place& place) {
  using enum toolkit::AttributeId;
  std::vector<toolkit::Attribute> bounds;
  if (place.x != 0 || place.y != 0 || place.width != 0) bounds = {{kX, place.x}, {kY, place.y}};
  if (place.width != 0) bounds.emplace_back(kWidth, place.width);
  if (place.height != 0) bounds.emplace_back(kHeight, place.height);
  AddAttributes(bounds);
}

void MenuNode::SetValue(toolkit::Value value) {
  item().value = std::move(value);
  RaiseRefresh(Refresh::kText);
}

void MenuNode::SetStringId(EFI_STRING_ID id) {
  item().string_id = id;
  SetValue(id == 0 ? toolkit::Value(std::u16string()) : toolkit::Value());
}

void MenuNode::SetData(toolkit::BoundData data) {
  item().data = std::move(data);
  RaiseRefresh(Refresh::kData);
}

void MenuNode::SetState(ControlState state) {
  item().state = state;
  RaiseRefresh(Refresh::kState);
}

void MenuNode::SetShown(bool shown) {
  SetState(shown ? ControlState::kNormal : ControlState::kHidden);
}

void MenuNode::SetEnabled(bool enabled) {
  SetState(enabled ? ControlState::kNormal : ControlState::kGreyed);
}

MenuTree BuildMenuTree(std::span<const LayoutRecord> layout) {
  auto root = std::make_unique<MenuNode>(layout.front());
  root->Add(layout.subspan(1));
  return root;
}

}  // namespace vorn::frontend
