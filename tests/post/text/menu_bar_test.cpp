// The bar of top-level page titles: which pages it lists, and how a bar too narrow for them all
// shows them a bar page at a time.

#include "post/text/app/application.h"
#include "post/text/app/frame.h"
#include "post/text/app/navigation_controls.h"
#include "tests/post/text/question_fixture.h"

namespace vorn::post {
namespace {

using namespace tools::forms;

constexpr EFI_FORM_ID kTop = 1;

class MenuBarTest : public test::EngineTest {
 protected:
  MenuBarTest() {
    EXPECT_OK(AllocateScreenBuffers());
    SetScreenSize(kMaxScreenColumns, kMaxScreenRows);
  }

  // The board's forms: the first is the form set's top, and the others hang below it as its tabs.
  void OpenForms(const std::vector<std::string>& titles) {
    FormSet form_set{.guid = "9E3C5A17-2B84-4D6F-A0C9-81D7E4F2B635"_guid, .title = "Bar"};
    form_set.forms.push_back(Form{kTop, "Top", {}});
    EFI_FORM_ID id = kTop + 1;
    for (const std::string& title : titles) form_set.forms.push_back(Form{id++, title, {}});
    AddBoardDriver(form_set);
    OpenSetup();
  }

  static PageId PageOfForm(EFI_FORM_ID form) {
    for (const auto& page : engine::LivePages()) {
      if (page->form_id == form) return page->page_id;
    }
    ADD_FAILURE() << "no page";
    return kNoPage;
  }

  // The bar of that form's page, drawn on row 1.
  static std::u16string BarOf(EFI_FORM_ID form) {
    Frame frame(kLargeScreenFrames[1], true);
    frame.AddControl(std::make_unique<MenuBarControl>(PageOfForm(form)));
    EXPECT_OK(frame.Draw());
    return test::ScreenRowText(1);
  }
};

TEST_F(MenuBarTest, TitlesThatDoNotFitGoOnBarPagesWithArrowsAtTheEnds) {
  std::vector<std::string> titles;
  for (int i = 1; i <= 12; ++i)
    titles.push_back("Settings Page " + std::to_string(i / 10) + std::to_string(i % 10));
  OpenForms(titles);

  const std::u16string first = BarOf(kTop + 1);
  EXPECT_NE(first.find(u"Settings Page 01"), std::u16string::npos);
  EXPECT_EQ(first.find(u"Settings Page 08"), std::u16string::npos);
  EXPECT_EQ(first[kMaxScreenColumns - 1], u'\x25BA');
  EXPECT_NE(first[2], u'\x25C4');

  const std::u16string last = BarOf(kTop + 12);
  EXPECT_EQ(last.find(u"Top"), std::u16string::npos);
  EXPECT_NE(last.find(u"Settings Page 12"), std::u16string::npos);
  EXPECT_EQ(last.find(u"Settings Page 01"), std::u16string::npos);
  EXPECT_EQ(last[2], u'\x25C4');
  EXPECT_NE(last[kMaxScreenColumns - 1], u'\x25BA');
}

TEST_F(MenuBarTest, ATitleWiderThanTheBarIsCutWithDotsAndFillsABarPage) {
  OpenForms({std::string(120, 'W'), "Short"});
  const std::u16string wide = BarOf(kTop + 1);
  EXPECT_NE(wide.find(u"WWW..."), std::u16string::npos) << Narrow(wide);
  EXPECT_EQ(wide.find(u"Short"), std::u16string::npos) << "it is on the next bar page";
  const std::u16string next = BarOf(kTop + 2);
  EXPECT_NE(next.find(u"Short"), std::u16string::npos);
  EXPECT_EQ(next[2], u'\x25C4');
}

// Between two actions the application takes the forms that drivers added or took away. Another
// driver's form set is reached through a link, so the bar stays as it was.
TEST_F(MenuBarTest, PagesThatADriverAddsOrTakesAwayComeAndGoBetweenActions) {
  OpenForms({"Main", "Advanced"});
  Application app;
  ASSERT_OK(app.Initialize());
  const PageId main = PageOfForm(kTop + 1);
  ASSERT_EQ(app.current_page(), main);
  const auto bar = [&] {
    return static_cast<const MenuBarControl&>(
               app.CurrentPage()->frame(FrameType::kMenuBar).control(0))
        .items()
        .size();
  };
  TextAction tick;
  tick.kind = InputKind::kTimer;

  test::TestDriver& late = AddDriver(FormSetOf({Checkbox{.prompt = "Late"}}));
  (void)app.HandleAction(tick);
  const PageId added = Control(u"Late").page_id;
  ASSERT_NE(app.page(added), nullptr);
  app.OpenPage(added, 0);
  ASSERT_OK(app.Draw());
  EXPECT_EQ(app.current_page(), added);
  EXPECT_EQ(bar(), 2u);
  EXPECT_TRUE(test::TextOnScreen(u"Late"));

  RemoveDriver(late);
  (void)app.HandleAction(tick);
  EXPECT_EQ(app.page(added), nullptr);
  EXPECT_EQ(app.current_page(), main);
  ASSERT_OK(app.Draw());
  EXPECT_FALSE(test::TextOnScreen(u"Late"));
}

// A setup of other drivers' form sets alone has no tabs: the bar stays empty and leaves Left and
// Right to others.
TEST_F(MenuBarTest, WithoutTabsTheBarIsEmptyAndLeavesLeftAndRight) {
  AddDriver(FormSetOf({Checkbox{.prompt = "Only"}}));
  OpenSetup();
  Application app;
  ASSERT_OK(app.Initialize());
  const PageId only = Control(u"Only").page_id;
  app.OpenPage(only, 0);
  ASSERT_OK(app.Draw());
  const auto& bar =
      static_cast<const MenuBarControl&>(app.CurrentPage()->frame(FrameType::kMenuBar).control(0));
  EXPECT_TRUE(bar.items().empty());
  for (const uint16_t scan : {SCAN_LEFT, SCAN_RIGHT}) {
    TextAction key;
    key.kind = InputKind::kKey;
    key.key.scan_code = scan;
    EXPECT_EQ(app.HandleAction(key), EFI_UNSUPPORTED);
    EXPECT_EQ(app.current_page(), only);
  }
  EXPECT_OK(app.Draw());
}

}  // namespace
}  // namespace vorn::post
