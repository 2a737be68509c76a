// The display side of PostFlowProtocol: the progress bar, the cursor, and a module that takes over.
#include "engine/flow/post_flow_protocol.h"

#include <gmock/gmock.h>

#include "driver/configuration.h"
#include "engine/core/flow_state.h"
#include "engine/flow/ports.h"
#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "platform/protocols/board_variables.h"
#include "post/core/languages.h"
#include "post/engine_ports.h"
#include "post/screen/progress_bar.h"
#include "post/text/text_drawing.h"
#include "post/text/text_screen.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/ports/idle_ports.h"

namespace vorn::post {
namespace {

using Area = test::Display::Area;

class PostFlowProtocolTest : public test::EngineTest {
 protected:
  PostFlowProtocolTest() {
    driver::BindPostPorts();
    LocateGraphicsOutput();
    Screen().quiet_boot_flag = 1;
  }

  PostFlowProtocol& post = engine::PostFlowInterface();
};

TEST_F(PostFlowProtocolTest, TheProgressBarGrowsByWholeStepsWithinItsFrame) {
  EXPECT_EQ(post.UpdatePostProgressBar(), EFI_UNSUPPORTED);
  EXPECT_EQ(post.InitPostProgressBar(10, 20, 450, 8, 0), EFI_INVALID_PARAMETER);
  ASSERT_OK(post.InitPostProgressBar(10, 20, 450, 8, 100));

  // Nothing is drawn before the screen is there, but the bar goes on.
  EXPECT_OK(post.UpdatePostProgressBar());
  EXPECT_EQ(firmware.display().drawn, std::vector<Area>{});
  ShowProgressBar();
  const std::vector<Area> frame = {
      {10, 20, 400, 2}, {10, 26, 400, 2}, {10, 20, 2, 8}, {408, 20, 2, 8}};
  EXPECT_THAT(firmware.display().drawn, testing::IsSupersetOf(frame));
  EXPECT_THAT(firmware.display().drawn, testing::Contains(Area{10, 20, 8, 8}));
  EXPECT_EQ(firmware.display().Pixel(12, 23), 0xC0C0C0U);
  EXPECT_EQ(firmware.display().Pixel(20, 23), 0U);

  for (int step = 3; step <= 100; ++step) EXPECT_OK(post.UpdatePostProgressBar());
  EXPECT_EQ(firmware.display().Pixel(407, 23), 0xC0C0C0U);
  firmware.display().drawn.clear();
  EXPECT_OK(post.UpdatePostProgressBar());
  EXPECT_EQ(firmware.display().drawn, std::vector<Area>{}) << "past the end";
}

TEST_F(PostFlowProtocolTest, TheCursorStaysOnTheScreen) {
  EXPECT_EQ(post.SetPostCursorPosition(100, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(post.SetPostCursorPosition(0, 31), EFI_UNSUPPORTED);
  ASSERT_OK(post.SetPostCursorPosition(99, 30));
  post.text_screen_columns = 80;
  post.text_screen_rows = 25;
  uint64_t column = 0;
  uint64_t row = 0;
  ASSERT_OK(post.GetPostCursorPosition(&column, &row));
  EXPECT_EQ(column, 79U);
  EXPECT_EQ(row, 24U);
  EXPECT_EQ(post.GetPostCursorPosition(nullptr, &row), EFI_INVALID_PARAMETER);
}

TEST_F(PostFlowProtocolTest, PrintingWaitsForThePostScreenAndItsMode) {
  EXPECT_EQ(post.DisplayPostTextAtCursor(u"x", 0), EFI_UNSUPPORTED);
  engine::Flow().EnterSetupFromPostFlow();
  EXPECT_EQ(post.DisplayPostMessage(u"x"), EFI_UNSUPPORTED);
  EXPECT_EQ(post.DisplayPostTextAtCursor(u"x", 1), EFI_UNSUPPORTED);
  engine::Flow().LeaveSetupToPostFlow();
  EXPECT_OK(post.DisplayPostTextAtCursor(u"x", 1));

  EXPECT_OK(post.DisplayQuietBootMessage(u"", 0, 0, ImagePlacement::kCenter, {}, {}));
  EXPECT_OK(post.DisplayQuietBootMessage(nullptr, 0, 0, ImagePlacement::kCenter, {}, {}));
  EXPECT_EQ(firmware.display().drawn, std::vector<Area>{});
  EXPECT_OK(post.DisplayQuietBootMessage(u"Hello", 0, 0, ImagePlacement::kCenter, {}, {}));
  EXPECT_EQ(firmware.display().drawn.size(), 1U);
  Screen().quiet_boot_flag = 0;
  EXPECT_EQ(post.DisplayQuietBootMessage(u"Hello", 0, 0, ImagePlacement::kCenter, {}, {}),
            EFI_UNSUPPORTED);
}

// The line is taken from the font's own rendering: it must be what the font draws into a picture
// of the line's size.
TEST_F(PostFlowProtocolTest, AQuietBootMessageShowsTheFontsPictureOfTheLine) {
  constexpr BltPixel kInk{0x10, 0x80, 0xF0, 0};
  constexpr BltPixel kPaper{0x20, 0x30, 0x40, 0};
  constexpr char16_t kText[] = u"Press DEL to enter setup";
  ASSERT_OK(post.DisplayQuietBootMessage(kText, 0, 0, ImagePlacement::kLeftTop, kInk, kPaper));
  ASSERT_EQ(firmware.display().drawn.size(), 1U);
  const Area area = firmware.display().drawn.front();

  auto* font = engine::LocateHiiProtocols().ValueOr({}).font;
  ASSERT_NE(font, nullptr);
  std::vector<BltPixel> expected(size_t{area.width} * area.height);
  EFI_IMAGE_OUTPUT exact{.Width = static_cast<uint16_t>(area.width),
                         .Height = static_cast<uint16_t>(area.height),
                         .Bitmap = expected.data()};
  EFI_IMAGE_OUTPUT* target = &exact;
  const EFI_FONT_DISPLAY_INFO style{.ForegroundColor = kInk, .BackgroundColor = kPaper};
  ASSERT_OK(font->StringToImage(font, EFI_HII_OUT_FLAG_WRAP, kText, &style, &target, 0, 0, nullptr,
                                nullptr, nullptr));
  for (size_t y = 0; y < area.height; ++y) {
    for (size_t x = 0; x < area.width; ++x) {
      const BltPixel& pixel = expected[y * area.width + x];
      const uint32_t wanted = uint32_t{pixel.Red} << 16 | uint32_t{pixel.Green} << 8 | pixel.Blue;
      ASSERT_EQ(firmware.display().Pixel(area.x + x, area.y + y), wanted) << x << ", " << y;
    }
  }
}

TEST_F(PostFlowProtocolTest, SwitchingToTheTextScreenShowsWhatWasPrintedUnderTheLogo) {
  ASSERT_OK(AllocateScreenBuffers());
  EXPECT_OK(post.DisplayPostMessage(u"Under the logo"));
  EXPECT_FALSE(firmware.console().Shows(u"Under the logo"));
  ASSERT_OK(post.SwitchToPostScreen());
  EXPECT_TRUE(firmware.console().Shows(u"Under the logo"));
  EXPECT_EQ(engine::Flow().post_flow_state(), engine::PostFlowState::kTextPostScreen);
  EXPECT_EQ(post.SwitchToPostScreen(), EFI_UNSUPPORTED) << "the logo is gone";
}

// Draws its box on both screens, as the text console's box does.
class BoxOnTop final : public test::IdleTextPopups {
 public:
  EFI_STATUS ShowMessageBox(const char16_t*, const char16_t* text, MessageBoxType,
                            uint8_t*) override {
    DrawStringAt(20, 10, text, kKeepAttribute);
    MarkRowsDirty(10, 10);
    FlushScreen();
    ClearGraphicsScreen();
    return EFI_SUCCESS;
  }
};

TEST_F(PostFlowProtocolTest, ABoxOnTheTextPostScreenLeavesNoTrace) {
  BindPort<engine::TextPopupsPort, BoxOnTop>();
  ASSERT_OK(AllocateScreenBuffers());
  MarkRowsDirty(0, ScreenRows() - 1);
  FlushScreen();
  engine::Flow().ShowTextPostScreen();
  BltPixel white{0xFF, 0xFF, 0xFF, 0};
  ASSERT_OK(firmware.display().Blt(&firmware.display(), &white, EfiBltVideoFill, 0, 0, 0, 0,
                                   firmware.display().width(), firmware.display().height(), 0));

  uint8_t answer = 0;
  EXPECT_OK(post.DisplayPostMessageBox(u"Title", u"Box", MessageBoxType{}, &answer));
  EXPECT_EQ(firmware.display().Pixel(0, 0), 0xFFFFFFU);
  EXPECT_EQ(TextScreen().active[CellIndex(20, 10)].character, u' ');

  // Drawing there again reaches the console, which no longer shows the box.
  firmware.console().sent.clear();
  DrawStringAt(20, 10, u"Box", kKeepAttribute);
  MarkRowsDirty(10, 10);
  FlushScreen();
  EXPECT_EQ(firmware.console().sent, u"Box");
}

// Records what it is lent and answers for the progress bar.
struct OverrideModule {
  static OverrideModule& Get() { return Global<OverrideModule>(); }

  PostUiOverrideProtocol protocol{
      .InitProgressBar =
          [](uint64_t, uint64_t, uint64_t, uint64_t, uint64_t) {
            Get().calls.push_back(u"bar");
            return EFI_ABORTED;
          },
      .Initialize =
          [](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
            Get().calls.push_back(u"init");
            return EFI_SUCCESS;
          },
      .Exchange =
          [](PostUiExchangeItem item, uint8_t direction, void* a, void* b) {
            Get().calls.push_back(WideSPrint(u"%d:%d", ToUnderlying(item), direction));
            if (item == PostUiExchangeItem::kLanguages) {
              Get().languages = static_cast<const PostUiLanguage**>(a);
              Get().language_count = static_cast<const uint64_t*>(b);
            }
            return EFI_SUCCESS;
          },
  };
  std::vector<std::u16string> calls;
  const PostUiLanguage** languages = nullptr;
  const uint64_t* language_count = nullptr;
};

TEST_F(PostFlowProtocolTest, AModuleThatTakesOverIsLentTheDataBeforeEachCall) {
  firmware.Install(OverrideModule::Get().protocol);
  for (int round = 0; round < 2; ++round) {
    OverrideModule::Get().calls.clear();
    EXPECT_EQ(post.InitPostProgressBar(0, 0, 100, 10, 0), EFI_ABORTED);
    const std::vector<std::u16string> expected = {u"0:1",  u"3:1",  u"4:1",  u"5:1",
                                                  u"6:1",  u"7:1",  u"8:1",  u"9:1",
                                                  u"12:1", u"13:1", u"init", u"bar"};
    EXPECT_EQ(OverrideModule::Get().calls, expected);
  }
}

// A boot that shows no list of languages writes no strings for their names; the module that is
// lent the list finds every name there, also in a list built again after.
TEST_F(PostFlowProtocolTest, TheLentLanguagesHaveTheirNamesAsStrings) {
  firmware.variables().Put(kPlatformLangCodesVariable, AsBytes(std::string_view("en-US;fr-FR")));
  BuildLanguageList();
  for (const LanguageInfo& language : Languages()) EXPECT_EQ(language.name_id, 0);

  firmware.Install(OverrideModule::Get().protocol);
  IgnoreError(post.InitPostProgressBar(0, 0, 100, 10, 0));
  BuildLanguageList();
  const OverrideModule& module = OverrideModule::Get();
  ASSERT_NE(module.languages, nullptr);
  ASSERT_EQ(*module.language_count, 2);
  for (const PostUiLanguage& language : std::span(*module.languages, *module.language_count)) {
    for (const char* shown_in : {"en-US", "fr-FR"}) {
      EXPECT_EQ(engine::GetHiiString(engine::OwnStrings(), language.name_id, shown_in).ValueOr({}),
                language.name);
    }
  }
  EXPECT_NE((*module.languages)[0].name_id, (*module.languages)[1].name_id);
}

}  // namespace
}  // namespace vorn::post
