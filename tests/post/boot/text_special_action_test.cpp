// The board's special controls as the text setup carries them out.
#include "post/boot/text_special_action.h"

#include <gmock/gmock.h>

#include "engine/flow/flow_state.h"
#include "engine/flow/ports.h"
#include "engine/variables/variable_cache.h"
#include "post/engine_ports.h"
#include "post/text/text_screen.h"
#include "tests/engine/support/engine_fixture.h"
#include "tools/forms/engine_variables.h"

namespace vorn::post {
namespace {

using namespace tools::forms;

class RecordingFrontEnd final : public engine::FrontEndPort {
 public:
  void RunExitAction(uint16_t id) override { actions.push_back(id); }
  static inline std::vector<uint16_t> actions;
};

constexpr EFI_QUESTION_ID kBoardCommand = 0x3456;

class TextSpecialAction : public test::EngineTest {
 protected:
  TextSpecialAction() {
    BindEnginePorts();
    EXPECT_OK(AllocateScreenBuffers());
    BindPort<engine::FrontEndPort, RecordingFrontEnd>();
    RecordingFrontEnd::actions.clear();
    board_ = &AddBoardDriver(FormSetOf({
        SuppressIf{FirstWordOf(kExitActionIndex) == 3, {Ref{.prompt = "Save Changes", .form = 0}}},
        SuppressIf{FirstWordOf(VariableIndex::kBootNowCount) == 1,
                   {Ref{.prompt = "Boot Second", .form = 0}}},
        SuppressIf{FirstWordOf(VariableIndex::kCallbackList) == kBoardCommand,
                   {Ref{.prompt = "Board Tool", .form = 0}}},
        Ref{.prompt = "Plain Link", .form = 0},
    }));
    OpenSetup();
  }

  bool Run(std::u16string_view prompt) { return RunTextSpecialAction(Control(prompt), requests); }

  TextAppRequests requests;
  test::TestDriver* board_ = nullptr;
};

TEST_F(TextSpecialAction, AnExitActionRunsFromTheFrontEndsTableAndAPlainLinkDoesNothing) {
  EXPECT_TRUE(Run(u"Save Changes"));
  EXPECT_THAT(RecordingFrontEnd::actions, testing::ElementsAre(3));
  EXPECT_FALSE(Run(u"Plain Link"));
  EXPECT_THAT(RecordingFrontEnd::actions, testing::SizeIs(1));
  EXPECT_FALSE(requests.exit);
  EXPECT_FALSE(requests.redraw);
}

// The board's driver hears of its command as a change of that question.
TEST_F(TextSpecialAction, ABoardCommandCallsTheDriverWithItsQuestion) {
  board_->calls.clear();
  EXPECT_FALSE(Run(u"Board Tool"));
  ASSERT_THAT(board_->calls, testing::SizeIs(1));
  EXPECT_EQ(board_->calls[0].action, EFI_BROWSER_ACTION_CHANGED);
  EXPECT_EQ(board_->calls[0].question_id, kBoardCommand);
}

// With settings that need a reset, booting now saves and leaves first; where booting is refused,
// nothing is booted and the screen stays.
TEST_F(TextSpecialAction, BootingNowSavesFirstWhenAResetIsDueAndNotAtAllWhenRefused) {
  engine::Flow().setup_only_mode = true;
  EXPECT_TRUE(Run(u"Boot Second"));
  EXPECT_FALSE(requests.exit);
  EXPECT_FALSE(requests.redraw);

  engine::Variables().defaults_loaded_flag = true;
  firmware.keyboard().Press(test::kEnterKey);  // Yes to the save.
  EXPECT_TRUE(Run(u"Boot Second"));
  EXPECT_EQ(requests.exit, std::optional(true));
  EXPECT_FALSE(requests.redraw);
}

}  // namespace
}  // namespace vorn::post
