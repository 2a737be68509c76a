// The engine on the board's own pages and their driver.
#include "platform/protocols/board_forms.h"

#include <gmock/gmock.h>

#include "engine/flow/exit_actions.h"
#include "engine/forms/tables.h"
#include "engine/variables/setup_values.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/default_stores.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using BoardForms = FirmwareTest;

TEST_F(BoardForms, SetupStartsAsItsDefaultsAndAnEditSurvivesAReset) {
  constexpr size_t kOffset = setup_offset::kNoPageSlides;
  StartBoard();
  const Bytes image = firmware.variables().Get(kStdDefaultsVariable);
  const Bytes defaults = ToBytes(*NvarGetVariable(ListNvarVariables(image), kSetupVariable));
  ASSERT_EQ(defaults.size(), kSetupVariableSize);
  EXPECT_THAT(defaults, testing::Contains(testing::Ne(0)));
  EXPECT_EQ(firmware.variables().Get(kSetupVariable), defaults);

  ASSERT_OK(engine::OpenSetupValues());
  EXPECT_OK(engine::SetVariableValue(VariableIndex::kSetup, kOffset, Bytes{1}));
  EXPECT_TRUE(engine::SaveChanges());

  firmware.PowerCycle();
  EXPECT_EQ(firmware.leaked_pool_blocks(), 0);
  StartBoard();
  ASSERT_OK(engine::OpenSetupValues());
  EXPECT_EQ(*engine::GetVariableValueAs<uint8_t>(VariableIndex::kSetup, kOffset), 1);
  engine::LoadOptimizedDefaults();
  EXPECT_TRUE(engine::SaveChanges());
  EXPECT_EQ(firmware.variables().Get(kSetupVariable), defaults);
}

const engine::PageInfo* PageOfForm(EFI_FORM_ID form) {
  for (const std::shared_ptr<engine::PageInfo>& page : engine::Tables().pages) {
    if (page && page->form_id == form) return page.get();
  }
  return nullptr;
}

// The tabs lead to the sub-pages. The form set has no page that no link reaches, which would get a
// tab of its own.
TEST_F(BoardForms, EverySubPageHangsBelowTheTabThatLinksToIt) {
  StartBoard();
  const struct {
    EFI_FORM_ID form;
    EFI_FORM_ID parent;
  } pages[] = {
      {10412, board_form::kTuning},
      {10038, board_form::kAdvanced},
      {10076, 10038},  // Two levels down.
      {10083, 10038},
      {10355, board_form::kAdvanced},
      {board_form::kWithoutTab, board_form::kAdvanced},
      {10042, board_form::kTools},
      {10027, board_form::kMain},
      {10022, board_form::kAdvanced},  // Driver health, and one driver's controllers.
      {10023, 10022},
  };
  for (const auto& [form, parent] : pages) {
    SCOPED_TRACE(form);
    const engine::PageInfo* page = PageOfForm(form);
    ASSERT_TRUE(page);
    EXPECT_EQ(engine::GetPageInfo(page->parent_page_id)->form_id, parent);
    EXPECT_THAT(board_form::kTabs, testing::Not(testing::Contains(form)));
  }
  // The board keeps settings there that setup never shows, below a link that is never shown.
  const engine::PageInfo* hidden = PageOfForm(board_form::kNeverShown);
  ASSERT_TRUE(hidden);
  EXPECT_EQ(engine::GetPageInfo(hidden->parent_page_id)->form_id, board_form::kAdvanced);
}

// The favourites start with these, and the readouts sit beside these; both know them by the form
// and the prompt's id only.
TEST_F(BoardForms, QuestionsThatOthersKnowByTheirPromptIdKeepIt) {
  StartBoard();
  const struct {
    EFI_FORM_ID form;
    std::vector<EFI_STRING_ID> prompts;
    std::optional<ControlType> type;
  } pinned[] = {
      {board_form::kTuning, {2016, 2062, 1883, 1884, 1887, 1890}, {}},
      // Readouts go beside a one-of or a string only.
      {board_form::kTuning, {1880, 1979, 1982, 1985, 2004}, ControlType::kOneOf},
      {10412, {0x800, 0x802, 0x804, 0x806, 0x808, 0x82E}, ControlType::kOneOf},
      {10038, {196}, {}},
      {board_form::kAdvanced, {506, 2959}, {}},
      {board_form::kBoot, {38, 1215, 2358}, {}},
      {10083, {36, 1814}, {}},
  };
  for (const auto& [form, prompts, type] : pinned) {
    const engine::PageInfo* page = PageOfForm(form);
    ASSERT_TRUE(page) << form;
    for (const EFI_STRING_ID prompt : prompts) {
      SCOPED_TRACE(testing::Message() << form << " " << prompt);
      const auto control = std::ranges::find(page->controls, prompt,
                                             [](const auto& info) { return info->prompt_id; });
      ASSERT_NE(control, page->controls.end());
      if (type) EXPECT_EQ((*control)->type, *type);
    }
  }
}

// Others read these bytes of `Setup` by their place; a new setting must not move them.
TEST_F(BoardForms, TheDefaultsPutTheSharedBytesOfSetupWhereTheirReadersLook) {
  StartBoard();
  const Bytes image = firmware.variables().Get(kStdDefaultsVariable);
  const Bytes setup = ToBytes(*NvarGetVariable(ListNvarVariables(image), kSetupVariable));
  ASSERT_EQ(setup.size(), kSetupVariableSize);
  constexpr size_t kSecurityDevice = 40;
  constexpr size_t kNetworkRoms = 445;
  constexpr uint8_t kUefiOnly = 6;
  EXPECT_EQ(setup[setup_offset::kFastBoot], 0);
  EXPECT_EQ(setup[kSecurityDevice], 1);
  EXPECT_EQ(setup[kNetworkRoms], kUefiOnly);
  EXPECT_EQ(setup[setup_offset::kStartInEasyMode], 0);
}

}  // namespace
}  // namespace vorn::test
