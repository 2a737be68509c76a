// A round gauge for values from 0 to 900. Angles run clockwise from three o'clock; the images of
// the needle and its overlay point up.
#pragma once

#include "toolkit/controls/control.h"

namespace vorn::toolkit {

class CDial : public CControl {
 public:
  explicit CDial(CView& parent);

  CView& needle_view() const { return needle_; }
  CTextElement& value_text() const { return value_text_; }
  void SetUnitText(std::u16string unit);

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(Value value) override;

  void Paint(graphics::Canvas& canvas) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void PaintTick(graphics::Canvas& canvas, int32_t angle) const;
  void PaintCentered(graphics::Canvas& canvas, std::u16string_view text, int32_t size,
                     graphics::Point on_baseline) const;
  void PlaceParts();

  CView& needle_;
  CView& overlay_;
  CTextElement& value_text_;
  ControlImageRef face_image_;
  ControlImageRef needle_image_;
  ControlImageRef overlay_image_;
  int32_t start_angle_ = 0;
  int32_t end_angle_ = 0;
  std::u16string unit_;
};

}  // namespace vorn::toolkit
