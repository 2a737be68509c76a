// The graphical setup in other languages than English.
#include "post/core/languages.h"

#include <gmock/gmock.h>

#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/menu/refresh.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/tuning_wizard.h"
#include "frontend/screens/window_state.h"
#include "platform/base/text.h"
#include "platform/protocols/board_forms.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/core/application.h"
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
    ink = Ink();
    area = view.GetClippingAncestor();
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
      ink = ink.Intersection(view->GetBounds());
      if (view == view->GetClippingAncestor()) break;
    }
    return ink;
  }

  const CTextElement& element;
  graphics::Rect box;
  float needed_height = 0;
  float line_height = 0;
  graphics::IntRect ink;
  const CView* area = nullptr;
};

// The shown texts below the view.
void FindTexts(CView& view, std::vector<Placed>& texts) {
  if (!view.IsVisible() || view.GetAlpha() == 0 || view.GetWidth() <= 0 || view.GetHeight() <= 0) {
    return;
  }
  if (toolkit::CElement* controller = view.GetController()) {
    const CTextElement* text = controller->As<CTextElement>();
    if (text && !text->GetText().empty()) texts.emplace_back(*text);
  }
  for (CView& child : view.Children()) FindTexts(child, texts);
}

CView* ShownTreeView() {
  frontend::MenuNode* shown = frontend::Menus().shown_tree.get();
  return shown ? shown->view() : nullptr;
}

// What is wrong with the texts on the screen: each text that is cut, and each pair whose letters
// lie over each other. Pairs are named by their places in the tree, so that another language can be
// held against English, where some texts lie over others by design.
struct TextFaults {
  // Of the tree in front: the others stay behind it, hidden.
  static TextFaults InFront() {
    std::vector<Placed> texts;
    if (toolkit::CView* root = ShownTreeView()) FindTexts(*root, texts);
    TextFaults faults;
    for (size_t text = 0; text < texts.size(); ++text) {
      if (texts[text].IsCut()) faults.cut.push_back(Narrow(texts[text].element.GetText()));
      faults.shown.push_back({.place = PlaceOf(texts[text]),
                              .height = texts[text].element.view().GetHeight(),
                              .ink = texts[text].ink,
                              .text = Narrow(texts[text].element.GetText())});
      for (size_t other = text + 1; other < texts.size(); ++other) {
        // Views that scroll pass under others that are drawn over them; only texts in one scrolled
        // or fixed area can collide.
        if (texts[text].area != texts[other].area ||
            !texts[text].ink.Intersects(texts[other].ink)) {
          continue;
        }
        faults.overlaps[{PlaceOf(texts[text]), PlaceOf(texts[other])}] =
            Narrow(texts[text].element.GetText()) + " over " +
            Narrow(texts[other].element.GetText());
      }
    }
    return faults;
  }

  // The overlaps that English lacks, and the texts that took more lines than there, pushing
  // into what lies below them.
  std::vector<std::string> OverlapsBeyond(const TextFaults& english) const {
    std::vector<std::string> more;
    for (const Shown& text : shown) {
      const auto before = std::ranges::find(english.shown, text.place, &Shown::place);
      if (before == english.shown.end() || text.height <= before->height) continue;
      for (const Shown& other : shown) {
        if (&other != &text && text.ink.Intersects(other.ink)) {
          more.push_back(text.text + " grew from " + before->text + " onto " + other.text);
        }
      }
    }
    for (const auto& [pair, description] : overlaps) {
      if (!english.overlaps.contains(pair)) more.push_back(description);
    }
    return more;
  }

  using Place = std::pair<int32_t, int32_t>;
  static Place PlaceOf(const Placed& text) {
    return {text.element.view().GetAbsX(), text.element.view().GetAbsY()};
  }

  std::vector<std::string> cut;
  std::map<std::pair<Place, Place>, std::string> overlaps;
  struct Shown {
    Place place;
    int32_t height;
    graphics::IntRect ink;
    std::string text;
  };
  std::vector<Shown> shown;
};

// Ids of the tuning wizard's tree.
constexpr frontend::ItemId kConfigurationNext = frontend::tuning_wizard::kConfigurationNext;
constexpr frontend::ItemId kGaming = frontend::tuning_wizard::kGamingAndMedia;
constexpr frontend::ItemId kScenarioNext = frontend::tuning_wizard::kScenarioNext;
constexpr frontend::ItemId kWaterCooler = frontend::tuning_wizard::kWaterCooler;
constexpr frontend::ItemId kCoolerNext = frontend::tuning_wizard::kCoolerNext;
constexpr frontend::ItemId kEstimateCancel = frontend::tuning_wizard::kEstimateCancel;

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

  // Every screen that the walk below shows, by name, as it was seen.
  using Seen = std::map<std::string, TextFaults>;

  // Each page of the board, at its top and then a screen further down at a time, the dialogs and
  // tools that open over the window, and easy mode.
  Seen WalkTheScreens(bool keep_pictures) {
    Seen seen;
    const auto look = [&](const std::string& name) {
      if (keep_pictures && !name.ends_with("_more")) SaveScreenshot(firmware.display(), Name(name));
      seen[name] = TextFaults::InFront();
    };
    for (const frontend::PagePtr& page : engine::LivePages()) {
      const EFI_FORM_ID form = frontend::BoardFormIdOf(*page);
      if (form == 0 || form == board_form::kTop) continue;
      frontend::SelectPageById(page->page_id);
      Settle();
      constexpr int kRowsAScreen = 10;
      constexpr int kScreens = 3;
      const auto move = [&](uint16_t key, int rows) {
        for (int row = 0; row < rows; ++row) firmware.keyboard().Press(ScanKey(key));
        Settle();
      };
      for (int screen = 0; screen < kScreens; ++screen) {
        // A picture of the top of each page is enough to look at.
        look("page_" + std::to_string(form) + "_" + std::to_string(screen) +
             (screen == 0 ? "" : "_more"));
        const toolkit::CView* focused = toolkit::App().GetFocusedView();
        move(SCAN_DOWN, kRowsAScreen);
        if (toolkit::App().GetFocusedView() == focused) break;  // The last row.
      }
      // The page keeps its place for the next visit, which must start where this one did.
      move(SCAN_UP, kRowsAScreen * kScreens);
    }
    const auto back_in_the_window = [&] {
      for (int key = 0; key < 3 && !frontend::IsShown(frontend::AdvancedModeTree()); ++key) {
        Press(kEscapeKey);
      }
      ASSERT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
    };
    frontend::SelectMenuTab(board_form::kMain);
    Settle();
    Press(ScanKey(SCAN_F10));
    look("save");
    back_in_the_window();
    Press(kEscapeKey);
    look("exit");
    back_in_the_window();
    Click(frontend::advanced::kClock);
    look("clock");
    back_in_the_window();
    Press(ScanKey(SCAN_F11));
    firmware.processor().RunFor(std::chrono::seconds(2));
    look("wizard_summary");
    Click(kConfigurationNext);
    look("wizard_scenario");
    Click(kGaming);
    Click(kScenarioNext);
    look("wizard_cooler");
    Click(kWaterCooler);
    Click(kCoolerNext);
    look("wizard_estimate");
    Click(kEstimateCancel);
    back_in_the_window();
    Press(ScanKey(SCAN_F6));
    look("fans");
    back_in_the_window();
    Press(ScanKey(SCAN_F7));
    look("easy_mode");
    Press(ScanKey(SCAN_F7));
    back_in_the_window();
    return seen;
  }

  std::string Name(std::string_view what) const {
    return "language_" + std::string(GetParam()) + "_" + std::string(what);
  }
};

TEST_P(Languages, EveryScreenShowsItsTextsWholeAndApart) {
  EnterSetup();
  const Seen english = WalkTheScreens(false);
  SwitchLanguage(GetParam());
  frontend::SelectMenuTab(board_form::kMain);
  Settle();
  const Seen translated = WalkTheScreens(true);
  ASSERT_EQ(translated.size(), english.size());
  for (const auto& [name, faults] : translated) {
    EXPECT_THAT(faults.cut, testing::IsEmpty()) << name;
    EXPECT_THAT(faults.OverlapsBeyond(english.at(name)), testing::IsEmpty()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Setup, Languages,
                         testing::Values("de-DE", "ru-RU", "ja-JP", "fr-FR", "es-ES", "chs",
                                         "zh-cht", "ko-KR"));

}  // namespace
}  // namespace vorn::test
