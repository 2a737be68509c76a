// A bar that is filled in proportion to its value.
#pragma once

#include "toolkit/controls/control.h"

namespace vorn::toolkit {

class CProgressBar : public CControl {
 public:
  explicit CProgressBar(CView& parent);

  CView& fill_view() const { return fill_; }

  // In percent.
  void SetValue(Value value) override { SetValue(std::move(value), 0); }
  // A maximum of 0 means 100.
  void SetValue(Value value, uint32_t maximum);

  void ApplyAttributes(AttributeList attributes) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &view(); }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView& fill_;
};

}  // namespace vorn::toolkit
