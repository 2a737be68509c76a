// What CButton and CValueButton have in common: a title on a face, with an icon beside it.
#pragma once

#include "toolkit/controls/reactive_control.h"

namespace vorn::toolkit {

enum class IconMode : uint8_t { kNone = 0, kLeft = 1, kRight = 2, kAbove = 3 };

class CTitledButton : public CReactiveControl {
 public:
  CTextElement& text_element() const { return text_; }
  CView& title_view() const { return title_view_; }  // It carries the face.
  CView& icon_view() const { return icon_view_; }

  void ApplyAttributes(AttributeList attributes) override;
  void UpdateStateStyle() override;
  CView* GetContentView() override { return &title_view_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnActiveChanged() override { UpdateStateStyle(); }

 protected:
  // How the button is to look right now.
  struct Appearance {
    Look look;
    Look icon;
    graphics::Color text;
    graphics::Color background;
    uint8_t title_alpha = graphics::kOpaqueAlpha;
  };

  explicit CTitledButton(CView& parent);

  virtual Appearance GetAppearance() const = 0;
  Appearance AppearanceOf(Look look) const;
  // That of a button that its container remembers, while the focus is elsewhere.
  Appearance ActiveAppearance() const;

  IconMode icon_mode() const { return icon_mode_; }
  bool HasIcon() const;
  bool HasIconBeside() const {
    return icon_mode_ == IconMode::kLeft || icon_mode_ == IconMode::kRight;
  }

  void LayOutTitleAlone(std::u16string_view title);
  void LayOutTitleBesideIcon(std::u16string_view title);
  void LayOutTitleBelowIcon(std::u16string_view title);
  void GrowToTitle();

 private:
  CView& title_view_;
  CView& icon_view_;
  CTextElement& text_;
  IconMode icon_mode_ = IconMode::kNone;
  int32_t title_width_ = 200;
  graphics::Color title_background_ = 0;
  graphics::Color highlighted_title_background_ = 0;
};

}  // namespace vorn::toolkit
