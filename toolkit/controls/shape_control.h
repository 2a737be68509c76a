// A thin line across the middle of the control, in its text colour.
#pragma once

#include "toolkit/controls/control.h"

namespace vorn::toolkit {

class CShapeControl : public CControl {
 public:
  explicit CShapeControl(CView& parent);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return &line_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView& line_;
};

}  // namespace vorn::toolkit
