// The one line of text that an editor shows its value in.
#pragma once

#include "toolkit/controls/attribute.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {

inline constexpr int32_t kDefaultEditorTextSize = 20;

// Its view is always one line high, and is moved to align the text.
class TextLine {
 public:
  // The size is for a 1024x768 screen.
  TextLine(CView& parent, VerticalAlign align, int32_t size = kDefaultEditorTextSize);

  CTextElement& element() const { return element_; }
  CView& view() const { return element_.view(); }
  const std::u16string& text() const { return element_.GetText(); }

  // Keeps kTextAlign, kTextX and kTextRightInset.
  void Take(const Attribute& attribute);
  int32_t LineHeight() const;
  // Into an area at its parent's top left.
  void Place(int32_t width, int32_t height);

  // A text that it shows already costs nothing.
  void Show(std::u16string_view text);
  // Leaves out the start of a text that is too long, so that what is being typed stays in sight.
  void ShowEndOf(std::u16string_view text);

 private:
  CTextElement& element_;
  VerticalAlign align_;
};

}  // namespace vorn::toolkit
