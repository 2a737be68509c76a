// The page that the rendering benchmarks paint: a backdrop, two translucent panels, and in each a
// column of translucent rows with two texts. It stands for a busy page of setup.
#pragma once

#include <string_view>

#include "toolkit/core/element.h"
#include "toolkit/text/text_element.h"

namespace vorn::test {

inline toolkit::CView& AddBenchBox(toolkit::CView& parent, toolkit::Position at, int32_t width,
                                   int32_t height, graphics::Color color) {
  toolkit::CView& box = parent.AddChild();
  box.SetPosition(at);
  box.SetSize(width, height);
  box.SetBackground(color);
  return box;
}

inline void AddBenchText(toolkit::CView& parent, int32_t x, std::u16string_view words) {
  constexpr int32_t kWidth = 340;
  constexpr int32_t kHeight = 20;
  constexpr int32_t kFontSize = 16;
  toolkit::CTextElement& text = toolkit::Create<toolkit::CTextElement>(parent);
  text.view().SetPosition({x, 8});
  text.view().SetSize(kWidth, kHeight);
  text.view().SetForeground(0xFFE8EEF4);
  text.style().font_size = kFontSize;
  text.SetText(words);
}

inline void BuildBenchPage(toolkit::CView& root) {
  constexpr int32_t kRowPitch = 40;
  constexpr int32_t kRowHeight = 36;
  constexpr int32_t kInset = 8;
  toolkit::CView& page = AddBenchBox(root, {0, 0}, 1024, 768, 0xFF0E141B);
  for (const auto& [x, width] : {std::pair{16, 720}, {752, 256}}) {
    toolkit::CView& panel = AddBenchBox(page, {x, 16}, width, 736, 0xE017212C);
    panel.SetClip(true);
    for (int32_t y = kInset; y < panel.GetHeight(); y += kRowPitch) {
      toolkit::CView& row =
          AddBenchBox(panel, {kInset, y}, width - 2 * kInset, kRowHeight, 0x33FFFFFF);
      AddBenchText(row, kInset, u"Processor Power Management Configuration");
      AddBenchText(row, 400, u"Enabled, with 4096 MB reserved");
    }
  }
}

}  // namespace vorn::test
