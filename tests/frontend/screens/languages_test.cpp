// The graphical setup in other languages than English.
#include "post/boot/languages.h"

#include <gmock/gmock.h>

#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/refresh.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/window_state.h"
#include "platform/base/text.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/core/desktop.h"
#include "toolkit/text/text_element.h"

namespace vorn::test {
namespace {

using toolkit::CTextElement;
using toolkit::CView;

// A text as it is laid out in its view: how much room it has, and how much it takes.
struct Placed {
  explicit Placed(const CTextElement& text) : element(text) {
    const toolkit::TextStyle& style = text.style();
    const CView& view = text.view();
    box = graphics::Rect::FromSize(
        static_cast<float>(view.GetAbsX() + style.left_offset + style.margin_x),
        static_cast<float>(view.GetAbsY() + style.margin_y),
        static_cast<float>(view.GetWidth() - 2 * style.margin_x - style.right_inset),
        static_cast<float>(view.GetHeight() - 2 * style.margin_y));
    using enum toolkit::WrapMode;
    toolkit::TextLayout layout{
        .paint = text.MakePaint(),
        .box = box,
        .line_spacing = style.line_spacing,
        .line_gap = style.line_gap,
        .wrap_mode = style.multi_line ? (style.word_wrap ? kWords : kCharacters)
                                      : (style.word_wrap ? kOneLineOfWords : kOneLineOfCharacters)};
    layout.SetLayoutText(text.GetText());
    needed_height = layout.MeasureTextHeight();
    line_height = layout.LineHeight();
  }

  // More lines than the box holds, or more than one where it shows only one.
  bool IsCut() const {
    constexpr float kRounding = 0.5F;
    const float room = element.style().multi_line ? box.height() : line_height;
    return needed_height > room + kRounding;
  }

  // Where the letters are, as far as the view and the views that clip it show them.
  graphics::IntRect Ink() const {
    using enum toolkit::VerticalAlign;
    const toolkit::TextStyle& style = element.style();
    const float height = std::min(style.multi_line ? needed_height : line_height, box.height());
    const float width = std::min(static_cast<float>(element.MeasureWidth()), box.width());
    float left = box.left;
    if (style.horizontal_align == toolkit::HorizontalAlign::kCenter) {
      left = (box.left + box.right - width) / 2;
    } else if (style.horizontal_align == toolkit::HorizontalAlign::kRight) {
      left = box.right - width;
    }
    // A middle text, too, ends flush with the bottom of its box.
    const float top = style.vertical_align == kTop ? box.top : box.bottom - height;
    graphics::IntRect ink =
        graphics::IntRect::FromSize(static_cast<int32_t>(left), static_cast<int32_t>(top),
                                    static_cast<int32_t>(width), static_cast<int32_t>(height));
    for (const CView* view = &element.view(); view; view = view->GetClippingAncestor()) {
      ink.Intersect(view->GetBounds());
      if (view == view->GetClippingAncestor()) break;
    }
    return ink;
  }

  const CTextElement& element;
  graphics::Rect box;
  float needed_height = 0;
  float line_height = 0;
};

// The shown texts below the view.
void FindTexts(CView& view, std::vector<Placed>& texts) {
  if (!view.IsVisible() || view.GetWidth() <= 0 || view.GetHeight() <= 0) return;
  if (toolkit::CElement* controller = view.GetController()) {
    const CTextElement* text = controller->As<CTextElement>();
    if (text && !text->GetText().empty()) texts.emplace_back(*text);
  }
  for (CView& child : view.Children()) FindTexts(child, texts);
}

// What is wrong with the texts on the screen: each text that is cut, and each pair whose letters
// lie over each other. Pairs are named by their places in the tree, so that another language can be
// held against English, where some texts lie over others by design.
struct TextFaults {
  static TextFaults OnScreen() {
    std::vector<Placed> texts;
    FindTexts(toolkit::CDesktop::GetInstance().GetScreenRoot(), texts);
    TextFaults faults;
    for (size_t text = 0; text < texts.size(); ++text) {
      if (texts[text].IsCut()) faults.cut.push_back(Narrow(texts[text].element.GetText()));
      for (size_t other = text + 1; other < texts.size(); ++other) {
        if (!texts[text].Ink().Intersects(texts[other].Ink())) continue;
        faults.overlaps[{text, other}] = Narrow(texts[text].element.GetText()) + " over " +
                                         Narrow(texts[other].element.GetText());
      }
    }
    return faults;
  }

  // The overlaps that English lacks.
  std::vector<std::string> OverlapsBeyond(const TextFaults& english) const {
    std::vector<std::string> more;
    for (const auto& [pair, description] : overlaps) {
      if (!english.overlaps.contains(pair)) more.push_back(description);
    }
    return more;
  }

  std::vector<std::string> cut;
  std::map<std::pair<size_t, size_t>, std::string> overlaps;
};

class Languages : public SetupOnBoard, public testing::WithParamInterface<std::string_view> {
 protected:
  // As the language pop-up chooses one.
  void SwitchLanguage(std::string_view code) {
    const std::vector<post::LanguageInfo>& languages = post::Languages();
    const auto found = std::ranges::find(languages, code, &post::LanguageInfo::code);
    ASSERT_NE(found, languages.end()) << code;
    const auto index = static_cast<uint16_t>(found - languages.begin());
    ASSERT_OK(engine::SetVariableValue(VariableIndex::kLanguage, 0, AsBytes(index)));
    engine::SetCurrentLanguageCode(
        AsciiFromBytes(engine::GetCachedVariable(VariableIndex::kLanguage)));
    frontend::RefreshMainTrees();
    Settle();
  }

  std::string Name(std::string_view what) const {
    return "language_" + std::string(GetParam()) + "_" + std::string(what);
  }
};

TEST_P(Languages, EveryTabShowsItsTextsWholeAndApart) {
  EnterSetup();
  const auto tabs = frontend::Window().tabs.size();
  std::vector<TextFaults> english;
  for (size_t tab = 0; tab < tabs; ++tab) {
    frontend::SelectTabPage(frontend::Window().tabs[tab].page);
    Settle();
    english.push_back(TextFaults::OnScreen());
  }
  SwitchLanguage(GetParam());
  for (size_t tab = 0; tab < tabs; ++tab) {
    frontend::SelectTabPage(frontend::Window().tabs[tab].page);
    Settle();
    SaveScreenshot(firmware.display(), Name("tab_" + std::to_string(tab)));
    const TextFaults faults = TextFaults::OnScreen();
    EXPECT_THAT(faults.cut, testing::IsEmpty()) << "tab " << tab;
    EXPECT_THAT(faults.OverlapsBeyond(english[tab]), testing::IsEmpty()) << "tab " << tab;
  }
  Press(ScanKey(SCAN_F10));
  SaveScreenshot(firmware.display(), Name("save"));
  Press(kEscapeKey);
  Press(kEscapeKey);
  SaveScreenshot(firmware.display(), Name("exit"));
}

INSTANTIATE_TEST_SUITE_P(Setup, Languages,
                         testing::Values("de-DE", "ru-RU", "ja-JP", "fr-FR", "es-ES", "chs",
                                         "zh-cht", "ko-KR"));

}  // namespace
}  // namespace vorn::test
