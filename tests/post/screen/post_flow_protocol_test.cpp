// The display side of PostFlowProtocol: the progress bar, the cursor, and a module that takes over.
#include "engine/flow/post_flow_protocol.h"

#include <gmock/gmock.h>

#include "engine/flow/flow_state.h"
#include "post/engine_ports.h"
#include "post/screen/progress_bar.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::post {
namespace {

using Area = test::Display::Area;

class PostFlowProtocolTest : public test::EngineTest {
 protected:
  PostFlowProtocolTest() {
    BindEnginePorts();
    LocateGraphicsOutput();
    Screen().quiet_boot = 1;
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
  engine::Flow().post_screen_active = false;
  EXPECT_EQ(post.DisplayPostMessage(u"x"), EFI_UNSUPPORTED);
  EXPECT_EQ(post.DisplayPostTextAtCursor(u"x", 1), EFI_UNSUPPORTED);
  engine::Flow().post_screen_active = true;
  EXPECT_OK(post.DisplayPostTextAtCursor(u"x", 1));

  EXPECT_OK(post.DisplayQuietBootMessage(u"", 0, 0, ImagePlacement::kCenter, {}, {}));
  EXPECT_EQ(firmware.display().drawn, std::vector<Area>{});
  EXPECT_OK(post.DisplayQuietBootMessage(u"Hello", 0, 0, ImagePlacement::kCenter, {}, {}));
  EXPECT_EQ(firmware.display().drawn.size(), 1U);
  Screen().quiet_boot = 0;
  EXPECT_EQ(post.DisplayQuietBootMessage(u"Hello", 0, 0, ImagePlacement::kCenter, {}, {}),
            EFI_UNSUPPORTED);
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
          [](PostUiExchangeItem item, uint8_t direction, void*, void*) {
            Get().calls.push_back(WideSPrint(u"%d:%d", ToUnderlying(item), direction));
            return EFI_SUCCESS;
          },
  };
  std::vector<std::u16string> calls;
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

}  // namespace
}  // namespace vorn::post
