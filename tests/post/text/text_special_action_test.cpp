// The board's special controls as the text setup carries them out.
#include "post/text/app/text_special_action.h"

#include <gmock/gmock.h>

#include "driver/configuration.h"
#include "engine/core/flow_state.h"
#include "engine/flow/ports.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/text.h"
#include "platform/uefi/services.h"
#include "post/text/app/navigation_controls.h"
#include "post/text/text_screen.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/ports/idle_ports.h"
#include "tools/forms/engine_variables.h"

namespace vorn::post {
namespace {

using namespace tools::forms;

class RecordingFrontEnd final : public test::IdleFrontEnd {
 public:
  void RunExitAction(uint16_t id) override { actions.push_back(id); }
  static inline std::vector<uint16_t> actions;
};

constexpr EFI_QUESTION_ID kBoardCommand = 0x3456;
// A tool that is started from the first of its paths that a volume holds.
const VarStore kTools{.name = u"Tools",
                      .guid = "6A4F2C1E-93B7-4D08-8E25-7C1B0D9F3A64"_guid,
                      .size = sizeof(uint16_t),
                      .special = Special{.flags = SpecialFlag::kLaunchPath,
                                         .paths = u"\\EFI\\Tools\\none.efi|nowhere.efi"}};

class TextSpecialAction : public test::EngineTest {
 protected:
  TextSpecialAction() {
    driver::BindPostPorts();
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
        SuppressIf{kTools.At<uint16_t>(0) == 1, {Ref{.prompt = "Start Tool", .form = 0}}},
    }));
    OpenSetup();
  }

  bool Run(std::u16string_view prompt) { return RunTextSpecialAction(Control(prompt), requests); }

  // The link as the text setup's page holds it, focused and opened with Enter.
  static EFI_STATUS Follow(std::u16string_view prompt) {
    for (const auto& control : engine::LiveControls()) {
      if (engine::HiiText(control->handle, control->prompt_id) != prompt) continue;
      SubmenuControl link(control);
      EXPECT_TRUE(link.SetFocus(true));
      TextAction enter;
      enter.kind = InputKind::kKey;
      enter.key = test::kEnterKey;
      return link.HandleAction(enter);
    }
    ADD_FAILURE() << "no link " << Narrow(prompt);
    return EFI_NOT_FOUND;
  }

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

// Followed in the text setup, the board's links do what their records say, and plain ones nothing.
TEST_F(TextSpecialAction, AFollowedLinkCarriesOutItsSpecialControl) {
  EXPECT_OK(Follow(u"Save Changes"));
  EXPECT_THAT(RecordingFrontEnd::actions, testing::ElementsAre(3));
  EXPECT_OK(Follow(u"Plain Link"));
  EXPECT_THAT(RecordingFrontEnd::actions, testing::SizeIs(1));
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
  engine::Flow().EnterSetupOnlyMode();
  EXPECT_TRUE(Run(u"Boot Second"));
  EXPECT_FALSE(requests.exit);
  EXPECT_FALSE(requests.redraw);

  engine::Variables().defaults_loaded_flag = true;
  firmware.keyboard().Press(test::kEnterKey);  // Yes to the save.
  EXPECT_TRUE(Run(u"Boot Second"));
  EXPECT_EQ(requests.exit, std::optional(true));
  EXPECT_FALSE(requests.redraw);
}

// An entry that does not boot, here for want of any boot option, is told once, when the console is
// back.
TEST_F(TextSpecialAction, BootingAnEntryThatDoesNotStartIsToldOnce) {
  EXPECT_TRUE(Run(u"Boot Second"));
  EXPECT_TRUE(requests.redraw);
  EXPECT_THAT(Boxes(),
              testing::ElementsAre(u"ERROR: The boot entry could not be started (EFI_NOT_FOUND)."));
}

// No volume holds either path: the console was given away and is taken back, and a box says why a
// program may not have started.
TEST_F(TextSpecialAction, AProgramThatNoVolumeHoldsIsExplained) {
  // As a program leaves it, in the console's first mode.
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut;
  ASSERT_OK(out->SetMode(out, 0));
  firmware.keyboard().Press(test::kEnterKey);  // Ok in the box.
  EXPECT_FALSE(Run(u"Start Tool"));
  EXPECT_EQ(firmware.keyboard().unread(), 0);
  size_t columns = 0;
  size_t rows = 0;
  ASSERT_OK(out->QueryMode(out, static_cast<size_t>(out->Mode->Mode), &columns, &rows));
  EXPECT_EQ(columns, ScreenColumns()) << "the text screen's own mode is set again";
  EXPECT_EQ(rows, ScreenRows());
  EXPECT_TRUE(requests.redraw);
  EXPECT_FALSE(requests.exit);
  EXPECT_NE(firmware.console().sent.find(u"Secure Boot blocks"), std::u16string::npos);

  // A reset that is due comes first, and nothing is started.
  engine::Variables().defaults_loaded_flag = true;
  requests = {};
  firmware.keyboard().Press(test::kEnterKey);  // Yes to the save.
  EXPECT_TRUE(Run(u"Start Tool"));
  EXPECT_EQ(requests.exit, std::optional(true));
  EXPECT_FALSE(requests.redraw);
}

}  // namespace
}  // namespace vorn::post
