// One node of a tree in a vertical list: a title row with an expand icon on the left and an
// indicator to click on the right. The nodes below it are made in its content view.
#pragma once

#include "toolkit/containers/list_containers.h"

namespace vorn::toolkit {

class CTreeNodeContainer final : public CFramedContainer {
 public:
  static constexpr ClassInfo kClassInfo{u"CTreeNodeContainer"};
  static constexpr int32_t kRowHeight = 23;

  explicit CTreeNodeContainer(CView& parent);

  bool IsKindOf(const ClassInfo& info) const override {
    return &info == &kClassInfo || CFramedContainer::IsKindOf(info);
  }

  const CTextElement& title() const { return title_; }
  bool IsExpanded() const { return expanded_; }
  void Expand() { ShowChildren(true); }
  void Collapse() { ShowChildren(false); }

  // Each gives null when there is none.
  CVerticalListContainer* FindEnclosingList() const;
  CTreeNodeContainer* FindParentNode() const;
  // The rows above and below this one's.
  CTreeNodeContainer* FindPrevNode() const;
  CTreeNodeContainer* FindNextNode() const;

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(Value value) override;
  // Collapses the node. A greyed one is not shown; a nested one waits for its parent to expand.
  void SetState(ControlState state) override;
  void Activate() override { ReportIfClickable({EventCode::kCommitted, uint64_t{0}}); }

  void Paint(graphics::Canvas& canvas) override;
  void OnClick(const PointerEvent& event) override;
  void OnHover(const PointerEvent& event) override;
  void OnLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnMessage(ViewMessage message) override;

 private:
  struct Images {
    uint16_t collapsed = 0;
    uint16_t expanded = 0;
    uint16_t indicator = 0;
    uint16_t indicator_hover = 0;
  };

  void ApplyOwnAttribute(const Attribute& attribute);
  const graphics::Bitmap* LoadImage(uint16_t id) const;
  void ShowChildren(bool shown);
  bool ShowsChildren() const { return expandable_ && expanded_; }
  CTreeNodeContainer* FindLastRow();
  void FocusNextRow(Direction direction) const;
  void TurnPage(Direction direction);
  void ScrollRowIntoView(CVerticalListContainer& list);
  void ShowChildrenOnRequest(bool shown);

  CTextElement& title_;
  CTreeLayout& layout_;
  Images images_;
  bool expandable_ = false;
  bool expanded_ = false;
  bool pointer_on_indicator_ = false;
};

}  // namespace vorn::toolkit
