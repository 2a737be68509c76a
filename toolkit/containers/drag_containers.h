// Containers whose items the user puts in order by dragging them.
#pragma once

#include "toolkit/containers/drag_layouts.h"
#include "toolkit/containers/scrolling_container.h"

namespace vorn::toolkit {

class CFlowContainer final : public CFramedContainer {
 public:
  explicit CFlowContainer(CView& parent)
      : CFramedContainer(parent), layout_(content().MakeLayout<CFlowLayout>()) {}

  void ApplyAttributes(AttributeList attributes) override;
  void OnRelease(const PointerEvent& /*event*/) override { layout_.Drop(content()); }
  bool OnKey(KeyAction action) override;

 private:
  CFlowLayout& layout_;
};

// After every release, also that of a plain click, it reports kCommitted with the ItemOrder.
class CStackContainer final : public CScrollingContainer {
 public:
  static constexpr ClassInfo kClassInfo{u"CStackContainer"};

  explicit CStackContainer(CView& parent)
      : CScrollingContainer(parent, DragMode::kBoth),
        layout_(content().MakeLayout<CStackLayout>()) {}

  bool IsKindOf(const ClassInfo& info) const override {
    return &info == &kClassInfo || CScrollingContainer::IsKindOf(info);
  }

  void ApplyAttributes(AttributeList attributes) override;
  // An ItemOrder gives the items their ids, first to last.
  void SetValue(Value value) override;
  // After the items have been rebuilt.
  void ResetLayout();

  void OnRelease(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnMessage(ViewMessage message) override;

 private:
  Axis GetAxis() const override { return layout_.metrics.axis; }
  int32_t GetOverhang() const override { return style().layout.left; }
  std::optional<KeyAction> KeyFor(ViewMessage message) const;

  CStackLayout& layout_;
};

}  // namespace vorn::toolkit
