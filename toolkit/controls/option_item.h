// Labels that can be chosen.
#pragma once

#include "toolkit/controls/label.h"

namespace vorn::toolkit {

// A row of an option list. The list has the real focus and lends its items only the look.
class COptionItem : public CLabel {
 public:
  COptionItem(CView& parent, int32_t width);

  // What Activate runs.
  void SetDelegate(std::function<void()> delegate) { delegate_ = std::move(delegate); }

  void ApplyAttributes(AttributeList attributes) override;
  void Activate() override;

  void OnClick(const PointerEvent& event) override;
  void OnFocusIn() override;

 private:
  std::function<void()> delegate_;
};

// One that stands on a page by itself, as wide as its parent. It reports kCommitted.
class CClickableOptionItem : public COptionItem {
 public:
  explicit CClickableOptionItem(CView& parent);

  bool OnKey(KeyAction action) override;
  void OnFocusIn() override;
};

}  // namespace vorn::toolkit
