// A column and a row of items that scroll to keep the focused one in sight.
#pragma once

#include "toolkit/containers/scrolling_container.h"

namespace vorn::toolkit {

// No key has this action. It shows a vertical list's end and leaves the focus where it is.
inline constexpr KeyAction kScrollToEndAction{25};

class CListContainer : public CScrollingContainer {
 public:
  void ApplyAttributes(AttributeList attributes) override;

 protected:
  CListContainer(CView& parent, Axis axis);

  Axis GetAxis() const final { return layout_.metrics.axis; }

 private:
  CListLayout& layout_;
};

class CVerticalListContainer final : public CListContainer {
 public:
  static constexpr ClassInfo kClassInfo{u"CVerticalListContainer"};

  explicit CVerticalListContainer(CView& parent);

  bool IsKindOf(const ClassInfo& info) const override {
    return &info == &kClassInfo || CListContainer::IsKindOf(info);
  }
  bool OnKey(KeyAction action) override;
  void OnMessage(ViewMessage message) override;

 private:
  void Step(Direction direction);
  // Both return the view to focus there, or null.
  CView* SlideToFirst();
  CView* SlideToLast();
  void PageUp();
  void PageDown();
  // The visible row that the line at that screen position runs through, or null.
  const CView* FindRowAcross(int32_t y) const;
  void TurnPage(int32_t distance);
  void ShowActiveItem();
};

class CHorizontalListContainer final : public CListContainer {
 public:
  static constexpr ClassInfo kClassInfo{u"CHorizontalListContainer"};

  explicit CHorizontalListContainer(CView& parent);

  bool IsKindOf(const ClassInfo& info) const override {
    return &info == &kClassInfo || CListContainer::IsKindOf(info);
  }
  void ApplyAttributes(AttributeList attributes) override;
  bool OnKey(KeyAction action) override;
  void OnMessage(ViewMessage message) override;

 private:
  bool Step(Direction direction);

  bool activates_on_focus_ = false;
  bool stops_at_ends_ = false;
};

}  // namespace vorn::toolkit
