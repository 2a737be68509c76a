// Controls that are a picture.
#pragma once

#include "toolkit/controls/reactive_control.h"

namespace vorn::toolkit {

// An image with an overlay that lights up under the pointer.
class CImageItem : public CReactiveControl {
 public:
  explicit CImageItem(CView& parent);

  CView& image_view() const { return image_; }
  CView& overlay_view() const { return overlay_; }

  void ApplyAttributes(AttributeList attributes) override;
  void UpdateStateStyle() override;
  CView* GetContentView() override { return &image_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView& image_;
  CView& overlay_;
};

// One with a short text on it.
class CImageValueItem : public CImageItem {
 public:
  explicit CImageValueItem(CView& parent);

  CTextElement& text_element() const { return text_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(Value value) override;

 private:
  static constexpr Position kCentered = {-1, -1};

  CTextElement& text_;
  Position text_position_ = kCentered;
};

// A button with two pairs of faces, all from the normal face's set. It reports kCommitted.
//
//                at rest        under the pointer     focused
//   first pair   kNormalImage   kFocusedImage         kFocusedImage
//   alternate    kHoverImage    kHoverFocusedImage    kFocusedImage over kHoverImage
class CImageButton : public CImageItem {
 public:
  using CImageItem::CImageItem;

  void SetAlternateFaces(bool on);

  void Activate() override;
  void UpdateStateStyle() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override { return ActivateOnEnter(action); }

 private:
  bool alternate_faces_ = false;
};

}  // namespace vorn::toolkit
