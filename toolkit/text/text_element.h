// Every text on the screen is one of these. It is drawn in its view's foreground colour.
#pragma once

#include <optional>

#include "toolkit/core/element.h"
#include "toolkit/text/text_layout.h"

namespace vorn::toolkit {

enum class VerticalAlign : uint8_t {
  kTop = 0,
  kMiddle =
      1,  // Ends flush with the bottom of a taller box; margin_y or the view's place centres it.
  kBottom = 2,
};

// Reckoned on the whole text as one line.
enum class HorizontalAlign : uint8_t { kLeft = 0, kCenter = 1, kRight = 2 };

// A change shows after the next SetText or Refresh.
struct TextStyle {
  int32_t font_size = 18;
  std::optional<EFI_GUID> font_key;
  VerticalAlign vertical_align = VerticalAlign::kMiddle;
  HorizontalAlign horizontal_align = HorizontalAlign::kLeft;
  bool multi_line = true;
  bool word_wrap = true;
  // One line, cut at its end with an ellipsis where it is too long for the box; the view grows no
  // wider than its parent, less as much room at the right as it has at the left.
  bool ellipsis = false;
  // The ellipsis stands for the middle of the text, and its start and end show.
  bool cut_in_middle = false;
  float line_spacing = 1;
  float line_gap = 4;

  int32_t margin_x = 0;
  int32_t margin_y = 0;
  int32_t left_offset = 0;  // Moves the box.
  int32_t right_inset = 0;  // Narrows it.

  bool blur_enabled = false;  // In the view's shadow style.
  int32_t blur_radius = 0;
  int32_t shadow_size = 4;  // For a view that has a shadow.
  graphics::Color shadow_color = graphics::kBlack;
};

class CTextElement final : public CElement {
 public:
  static constexpr ClassInfo kClassInfo{u"CTextElement"};

  explicit CTextElement(CView& parent);

  bool IsKindOf(const ClassInfo& info) const override { return &info == &kClassInfo; }

  TextStyle& style() { return style_; }
  const TextStyle& style() const { return style_; }

  // With its colour escapes.
  const std::u16string& GetText() const { return text_; }
  // The text is copied. A view with AutoSize, AutoHeight or AutoWidth is fitted to it.
  void SetText(std::u16string_view text);
  // The same for the text that it has.
  void Refresh();

  // Typeface, size and colour, for measuring as this element does.
  graphics::Paint MakePaint() const;
  // Of the whole text as one line, without the margins.
  int32_t MeasureWidth() const;
  float LineHeight() const;

  void Paint(graphics::Canvas& canvas) override;
  // The text as Paint draws it, without its colour escapes: cut short where the box needs it.
  std::u16string ShownText();

 private:
  void AlignHorizontally(graphics::Rect& box) const;
  bool IsCut(const graphics::Rect& box) const;
  std::u16string CutToBox(const graphics::Rect& box) const;
  void PrepareLayout();
  void FitView();
  WrapMode ChosenWrapMode() const;
  float TextHeight(const TextLayout& layout) const;
  int32_t FittedWidth() const;
  graphics::Rect BoxWithin(const CView& area) const;
  void AlignVertically(TextLayout& layout) const;
  void PaintShadow(graphics::Canvas& canvas) const;

  TextStyle style_;
  std::u16string text_;
  TextLayout layout_;
};

}  // namespace vorn::toolkit
