// The rows' values on an engine of their own: what a value shows, what a commit stores, and when a
// timed question is read again.
#include "frontend/menu/engine_item.h"

#include <gmock/gmock.h>

#include "engine/forms/questions.h"
#include "engine/variables/control_values.h"
#include "frontend/menu/engine_commit.h"
#include "frontend/menu/menu_node.h"
#include "frontend/menu/refresh.h"
#include "tests/engine/support/engine_fixture.h"
#include "tools/forms/engine_variables.h"

namespace vorn::frontend {
namespace {

using namespace tools::forms;

struct Wide {
  uint32_t choice;
  uint8_t flag;
};

constexpr uefi::VariableKey kWideKey{u"Wide", "3D7E5B12-6C4A-4F1E-9B8D-2A5C7E0F4B61"_guid};
const Store<Wide> kWide{
    {.name = kWideKey.name, .guid = kWideKey.vendor, .kind = StoreKind::kEfiVariable}};

class EngineItems : public test::EngineTest {
 protected:
  test::TestDriver& Open(uint8_t flags = 0) {
    test::TestDriver& driver = AddDriver(FormSetOf({OneOf{.prompt = "Choice",
                                                          .storage = kWide[&Wide::choice],
                                                          .options = {{"One", 1}, {"Two", 2}},
                                                          .standard = 2,
                                                          .flags = flags}}));
    OpenSetup();
    return driver;
  }

  static ControlPtr Shared(std::u16string_view prompt) {
    for (ControlPtr& control : engine::LiveControls()) {
      if (GetControlPrompt(*control) == prompt) return control;
    }
    return nullptr;
  }

  void Store(uint32_t choice) { firmware.variables().Put(kWideKey, AsBytes(Wide{choice, 0})); }
};

TEST_F(EngineItems, AStoredValueThatIsNoOptionBecomesTheDefaultInAllItsBytes) {
  Store(0xAAAA0007);
  Open();
  EngineItem value(EngineItem::Role::kValue, Shared(u"Choice"));
  EXPECT_EQ(toolkit::NumberOf(value.GetDescriptorValue()), 1);  // "Two".
  EXPECT_EQ(Value(u"Choice"), 2);
}

TEST_F(EngineItems, ARefusedChangeLeavesTheValueAsItWas) {
  Store(1);
  test::TestDriver& driver = Open(kInteractive);
  driver.on_call = [](const test::DriverCall& call) {
    return call.action == EFI_BROWSER_ACTION_CHANGING ? EFI_ACCESS_DENIED : EFI_UNSUPPORTED;
  };
  EngineItem value(EngineItem::Role::kValue, Shared(u"Choice"));
  CommitControlEvent(value, {toolkit::EventCode::kCommitted, uint64_t{1}});
  EXPECT_EQ(Value(u"Choice"), 1);
  EXPECT_EQ(toolkit::NumberOf(value.GetDescriptorValue()), 0);

  driver.on_call = nullptr;
  CommitControlEvent(value, {toolkit::EventCode::kCommitted, uint64_t{1}});
  EXPECT_EQ(Value(u"Choice"), 2);
}

// The control's interval is in fifths of a second and the page ticks once a second: a second
// is read every tick, not never.
TEST_F(EngineItems, AQuestionThatRefreshesEverySecondIsReadOnEveryTick) {
  Open();
  auto control = std::make_shared<engine::ControlInfo>(*Shared(u"Choice"));
  control->refresh_interval = 5;
  MenuNode page({1, kNoItem, toolkit::FactoryType::kPage});
  MenuNode& node = page.Add({2, kNoItem, toolkit::FactoryType::kLabel},
                            std::make_shared<EngineItem>(EngineItem::Role::kValue, control));
  int reads = 0;
  for (int tick = 0; tick < 4; ++tick) {
    node.RaiseRefresh(Refresh::kNothing);
    reads += RefreshTimedQuestions(page) ? 1 : 0;
  }
  EXPECT_GE(reads, 3);
}

// An action below the boot list's condition stands for that list: at each of its intervals its
// driver hears of it, with the action's prompt.
TEST_F(EngineItems, AnActionBelowTheBootListsConditionTellsItsDriverAtEachInterval) {
  constexpr EFI_QUESTION_ID kWatch = 0x2345;
  constexpr uint8_t kEveryTwoSeconds = 2;
  Action action{.prompt = "Watch", .id = kWatch};
  action.with.push_back(tools::forms::Refresh(kEveryTwoSeconds));
  test::TestDriver& driver = AddDriver(FormSetOf(
      {OneOf{.prompt = "Choice", .storage = kWide[&Wide::choice], .options = {{"One", 1}}},
       SuppressIf{FirstWordOf(VariableIndex::kBootManager) == 0, {std::move(action)}}}));
  OpenSetup();
  std::vector<uint64_t> told;
  driver.on_call = [&](const test::DriverCall& call) {
    if (call.question_id == kWatch && call.action == EFI_BROWSER_ACTION_CHANGING)
      told.push_back(call.number);
    return EFI_SUCCESS;
  };
  const ControlPtr watch = Shared(u"Watch");
  ASSERT_TRUE(watch);
  MenuNode body({1, kNoItem, toolkit::FactoryType::kVerticalList});
  body.Add({2, kNoItem, toolkit::FactoryType::kComboList},
           std::make_shared<EngineItem>(EngineItem::Role::kRow, watch));
  // The first tick starts the count.
  int reported = 0;
  for (int tick = 0; tick < 5; ++tick) reported += RefreshTimedQuestions(body) ? 1 : 0;
  EXPECT_EQ(reported, 2);
  EXPECT_THAT(told, testing::ElementsAre(watch->prompt_id, watch->prompt_id));
}

struct Named {
  char16_t text[4];
  uint8_t after;
};

const Store<Named> kNamed{{.name = u"Named", .guid = kWideKey.vendor}};

// A text longer than its question is cut to the question's bytes; the byte after them is not
// touched.
TEST_F(EngineItems, ACommittedTextStaysWithinItsQuestion) {
  AddDriver(FormSetOf({String{.prompt = "Name", .storage = kNamed[&Named::text]},
                       Numeric{.prompt = "After", .storage = kNamed[&Named::after]}}));
  OpenSetup();
  ASSERT_OK(engine::SetVariableValue(Control(u"After").variable_index,
                                     engine::GetQuestionOffset(Control(u"After")), Bytes{0x5A}));
  EngineItem value(EngineItem::Role::kValue, Shared(u"Name"));
  CommitControlEvent(value, {toolkit::EventCode::kCommitted, std::u16string_view(u"ABCDEFG")});
  EXPECT_EQ(toolkit::TextOf(value.GetDescriptorValue()), u"ABCD");
  EXPECT_EQ(Value(u"After"), 0x5A);

  CommitControlEvent(value, {toolkit::EventCode::kCommitted, std::u16string_view(u"XY")});
  EXPECT_EQ(toolkit::TextOf(value.GetDescriptorValue()), u"XY");
}

// A text question edits alike wherever its driver keeps it: in a buffer, as a name/value pair that
// its driver cannot answer for (as a network card's own ROM without a store), in a UEFI variable
// not yet written, or nowhere but in the browser.
TEST_F(EngineItems, ATextQuestionEditsInEveryKindOfStorage) {
  using Text8 = char16_t[8];
  const VarStore buffer{.name = u"Texts", .guid = kWideKey.vendor, .size = sizeof(Text8)};
  const VarStore pairs{.guid = kWideKey.vendor, .kind = StoreKind::kNameValue};
  const VarStore variable{.name = u"TextVar",
                          .guid = kWideKey.vendor,
                          .kind = StoreKind::kEfiVariable,
                          .size = sizeof(Text8)};
  AddDriver(FormSetOf({
      String{.prompt = "In a buffer", .storage = buffer.At<Text8>(0)},
      String{.prompt = "As a pair", .storage = pairs.Named<Text8>("hostname")},
      String{.prompt = "In a variable", .storage = variable.At<Text8>(0)},
      String{.prompt = "Nowhere", .id = 0x3456, .storage = Unstored<Text8>()},
  }));
  OpenSetup();
  for (const char16_t* prompt : {u"In a buffer", u"As a pair", u"In a variable", u"Nowhere"}) {
    SCOPED_TRACE(Narrow(prompt));
    EngineItem value(EngineItem::Role::kValue, Shared(prompt));
    ASSERT_TRUE(toolkit::HasValue(value.GetDescriptorValue()));
    EXPECT_EQ(toolkit::TextOf(value.GetDescriptorValue()), u"");
    CommitControlEvent(value, {toolkit::EventCode::kCommitted, std::u16string_view(u"vorn")});
    EXPECT_EQ(toolkit::TextOf(value.GetDescriptorValue()), u"vorn");
  }
}

}  // namespace
}  // namespace vorn::frontend
