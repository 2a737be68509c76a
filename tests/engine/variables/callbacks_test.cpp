// The drivers' side of the values: callbacks, the form browser, page requests, refresh groups and
// the queue of package changes.
#include <gmock/gmock.h>

#include "engine/core/flow_state.h"
#include "engine/flow/form_browser.h"
#include "engine/flow/passwords.h"
#include "engine/flow/post_flow_protocol.h"
#include "engine/forms/form_set_table.h"
#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/conditions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/hii_notifications.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/saving.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/event.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/engine/variables/fake_ports.h"
#include "tests/engine/variables/knobs.h"
#include "tools/forms/engine_variables.h"

namespace vorn::engine {
namespace {

using namespace tools::forms;
using testing::ElementsAre;
using testing::IsEmpty;

using test::Knobs;

constexpr EFI_GUID kKnobsGuid = "9C2F41D8-06B3-4E7A-8F15-C4A0D7E3B926"_guid;
const Store<Knobs> kKnobs{{.name = u"Knobs", .guid = kKnobsGuid}};
constexpr EFI_GUID kRefreshGroup = "3E81C5A2-7D04-4B9F-A6E3-15F2C08D7B44"_guid;

Items KnobItems(uint8_t flags = kInteractive) {
  return {Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a], .flags = flags},
          Numeric{.prompt = "B", .storage = kKnobs[&Knobs::b], .flags = flags}};
}

class Callbacks : public test::EngineTest {
 protected:
  Callbacks() { BindPort<LanguageListPort, test::FakeLanguages>(); }

  test::TestDriver& OpenKnobs(Items items = KnobItems()) {
    test::TestDriver& driver = AddDriver(FormSetOf(std::move(items)));
    driver.buffers[u"Knobs"] = {1, 2, 3, 4};
    OpenSetup();
    driver.calls.clear();
    return driver;
  }

  static EFI_FORM_BROWSER2_PROTOCOL& Browser() { return FormBrowser(); }

  // What a driver gets back for the whole of its variable, or the status.
  static Result<std::u16string> Retrieve(const EFI_GUID* guid = nullptr,
                                         const char16_t* name = nullptr) {
    size_t size = 0;
    const EFI_STATUS probe =
        Browser().BrowserCallback(&Browser(), &size, nullptr, true, guid, name);
    if (probe != EFI_BUFFER_TOO_SMALL) return IsError(probe) ? probe : EFI_PROTOCOL_ERROR;
    std::u16string results(size / sizeof(char16_t), u'\0');
    TRY(Browser().BrowserCallback(&Browser(), &size, results.data(), true, guid, name));
    results.pop_back();
    return results;
  }
};

TEST_F(Callbacks, ADriverThatRefusesAChangeKeepsTheOldValueAndHearsNoMore) {
  test::TestDriver& driver = OpenKnobs();
  const struct {
    EFI_STATUS answer;
    EFI_STATUS result;
    uint64_t kept;
    std::vector<EFI_BROWSER_ACTION> heard;
  } cases[] = {
      {EFI_SUCCESS, EFI_SUCCESS, 7, {EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED}},
      {EFI_ACCESS_DENIED, EFI_ACCESS_DENIED, 1, {EFI_BROWSER_ACTION_CHANGING}},
      // It found nothing to object to, but it asked for nothing either.
      {EFI_NOT_FOUND, EFI_NOT_FOUND, 7, {EFI_BROWSER_ACTION_CHANGING}},
      // It has no use for CHANGING, which is no objection.
      {EFI_UNSUPPORTED, EFI_SUCCESS, 7, {EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED}},
  };
  for (const auto& given : cases) {
    Variables().cache.Replace(Control(u"A").variable_index, {1, 2, 3, 4});
    driver.on_call = [&](const test::DriverCall& call) {
      EXPECT_EQ(call.number & 0xFF, 7);
      if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
      EXPECT_EQ(Value(u"A"), 1) << "the cache holds the old value during the call";
      return given.answer;
    };
    EXPECT_EQ(Change(u"A", 7), given.result);
    EXPECT_EQ(Value(u"A"), given.kept);
    EXPECT_EQ(driver.TakeActions(), given.heard);
  }
}

TEST_F(Callbacks, TheBrowserServesOnlyTheDriverThatIsBeingCalled) {
  test::TestDriver& driver = OpenKnobs();
  EXPECT_EQ(Retrieve().status(), EFI_UNSUPPORTED);

  Result<std::u16string> retrieved = EFI_NOT_STARTED;
  EFI_STATUS stored = EFI_NOT_STARTED;
  size_t size = 0;
  EFI_STATUS probe = EFI_NOT_STARTED;
  driver.on_call = [&](const test::DriverCall& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    probe = Browser().BrowserCallback(&Browser(), &size, nullptr, true, nullptr, nullptr);
    retrieved = Retrieve(&kKnobsGuid, u"Knobs");
    std::u16string blocks = u"OFFSET=2&WIDTH=1&VALUE=09&OFFSET=3&WIDTH=1&VALUE=0a";
    size_t blocks_size = (blocks.size() + 1) * sizeof(char16_t);
    stored =
        Browser().BrowserCallback(&Browser(), &blocks_size, blocks.data(), false, nullptr, nullptr);
    return EFI_SUCCESS;
  };
  EXPECT_OK(Change(u"A", 5));
  EXPECT_EQ(probe, EFI_BUFFER_TOO_SMALL);
  ASSERT_TRUE(retrieved);
  EXPECT_EQ(size, (retrieved->size() + 1) * sizeof(char16_t));
  // The driver sees the cache, which still has the old value while it is asked.
  EXPECT_EQ(Narrow(*retrieved), "OFFSET=0&WIDTH=4&VALUE=04030201");
  EXPECT_OK(stored);
  EXPECT_THAT(GetCachedVariable(Control(u"A").variable_index), ElementsAre(5, 2, 9, 10));
  EXPECT_THAT(driver.buffers[u"Knobs"], ElementsAre(1, 2, 3, 4)) << "only a save stores";

  EXPECT_EQ(Retrieve(&kKnobsGuid, u"Knobs").status(), EFI_UNSUPPORTED) << "the call is over";
}

TEST_F(Callbacks, TheBrowserRefusesWhatItCannotServe) {
  test::TestDriver& driver = OpenKnobs();
  std::vector<EFI_STATUS> answers;
  driver.on_call = [&](const test::DriverCall& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    answers.push_back(Retrieve(&kKnobsGuid, u"Other").status());
    answers.push_back(Retrieve(&kKnobsGuid, nullptr).status());
    size_t size = 4;
    answers.push_back(
        Browser().BrowserCallback(&Browser(), &size, nullptr, true, nullptr, nullptr));
    answers.push_back(
        Browser().BrowserCallback(&Browser(), nullptr, nullptr, true, nullptr, nullptr));
    for (const char16_t* bad : {u"OFFSET=3&WIDTH=2&VALUE=0101", u"OFFSET=0&WIDTH=1", u"junk"}) {
      std::u16string blocks = bad;
      size = (blocks.size() + 1) * sizeof(char16_t);
      answers.push_back(
          Browser().BrowserCallback(&Browser(), &size, blocks.data(), false, nullptr, nullptr));
    }
    return EFI_SUCCESS;
  };
  EXPECT_OK(Change(u"A", 5));
  EXPECT_THAT(answers, ElementsAre(EFI_NOT_FOUND, EFI_NOT_FOUND, EFI_INVALID_PARAMETER,
                                   EFI_INVALID_PARAMETER, EFI_INVALID_PARAMETER,
                                   EFI_INVALID_PARAMETER, EFI_INVALID_PARAMETER));
  EXPECT_THAT(GetCachedVariable(Control(u"A").variable_index), ElementsAre(5, 2, 3, 4));
}

TEST_F(Callbacks, OfTwoDriversWithOneVarstoreTheCalledOneIsServed) {
  test::TestDriver& first = AddDriver(FormSetOf(KnobItems()));
  test::TestDriver& second = AddDriver(
      FormSetOf({Numeric{.prompt = "Z", .storage = kKnobs[&Knobs::a], .flags = kInteractive}}));
  const Store<Knobs> elsewhere{{.name = u"Elsewhere", .guid = kKnobsGuid}};
  test::TestDriver& other = AddDriver(
      FormSetOf({Numeric{.prompt = "O", .storage = elsewhere[&Knobs::a], .flags = kInteractive}}));
  first.buffers[u"Knobs"] = {1, 2, 3, 4};
  second.buffers[u"Knobs"] = {5, 6, 7, 8};
  OpenSetup();
  std::vector<std::string> seen;
  const auto retrieve = [&](const test::DriverCall& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    seen.push_back(Narrow(Retrieve(&kKnobsGuid, u"Knobs").ValueOr(u"none")));
    return EFI_ACCESS_DENIED;
  };
  first.on_call = second.on_call = other.on_call = retrieve;
  for (const char16_t* prompt : {u"A", u"Z", u"O"}) {
    EXPECT_EQ(Change(prompt, 0), EFI_ACCESS_DENIED);
  }
  // A driver that has no such varstore gets the later one.
  EXPECT_THAT(seen, ElementsAre(testing::EndsWith("04030201"), testing::EndsWith("08070605"),
                                testing::EndsWith("08070605")));
}

TEST_F(Callbacks, AnAnswerThatCannotBeStoredIsReported) {
  // The language is the one value that a change writes through to storage at once.
  test::TestDriver& driver = OpenKnobs({Numeric{.prompt = "Language",
                                                .storage = FirstWordOf(VariableIndex::kLanguage),
                                                .flags = kInteractive}});
  const struct {
    const char* what;
    EFI_STATUS write;
    uint16_t answer;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {"a stored answer", EFI_SUCCESS, 0, {}},
      {"a refused write",
       EFI_DEVICE_ERROR,
       0,
       {u"ERROR: Some settings could not be saved (EFI_DEVICE_ERROR). Your changes have been kept, "
        u"so "
        u"you can try again."}},
      {"a language that is not offered",
       EFI_SUCCESS,
       3,
       {u"ERROR: Some settings could not be saved (EFI_INVALID_PARAMETER). Your changes have been "
        u"kept, so you can try again."}},
  };
  for (const auto& given : cases) {
    Boxes().clear();
    driver.on_call = [&](const test::DriverCall& call) {
      if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
      call.value->u16 = given.answer;
      firmware.variables().on_write = [&](const uefi::VariableName&) { return given.write; };
      return EFI_SUCCESS;
    };
    EXPECT_OK(Change(u"Language", 0)) << given.what;
    firmware.variables().on_write = nullptr;
    EXPECT_EQ(Boxes(), given.boxes) << given.what;
  }
}

TEST_F(Callbacks, SendFormIsRefusedWhileSetupRuns) {
  test::TestDriver& driver = OpenKnobs();
  EXPECT_EQ(Browser().SendForm(&Browser(), nullptr, 0, nullptr, 0, nullptr, nullptr),
            EFI_INVALID_PARAMETER);

  Flow().OpenSetupPages();
  EFI_STATUS nested = EFI_NOT_STARTED;
  driver.on_call = [&](const test::DriverCall& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    const EFI_HII_HANDLE handle = driver.handle();
    nested = Browser().SendForm(&Browser(), &handle, 1, nullptr, 0, nullptr, nullptr);
    return EFI_SUCCESS;
  };
  EXPECT_OK(Change(u"A", 5));
  EXPECT_EQ(nested, EFI_UNSUPPORTED);
  EXPECT_THAT(Boxes(), ElementsAre(u"SendForm Unsupported: SendForm Not supported Nestedly or from "
                                   u"Valid Setup Context!"));
  EXPECT_EQ(Value(u"A"), 5) << "the running setup goes on";
  EXPECT_TRUE(Variables().has_cache);
}

// Nor does the POST flow start within it: no wait, no boot, no second setup.
TEST_F(Callbacks, APostFlowCalledFromADriverIsRefusedWhileSetupRuns) {
  test::TestDriver& driver = OpenKnobs();
  Flow().OpenSetupPages();
  const PostFlowState state = Flow().post_flow_state();
  EFI_STATUS nested = EFI_NOT_STARTED;
  driver.on_call = [&](const test::DriverCall& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING) nested = PostFlowInterface().RunPostFlow();
    return EFI_SUCCESS;
  };
  EXPECT_OK(Change(u"A", 5));
  EXPECT_EQ(nested, EFI_UNSUPPORTED);
  EXPECT_EQ(Flow().post_flow_state(), state);
  EXPECT_EQ(Value(u"A"), 5);
  EXPECT_TRUE(Variables().has_cache);
}

TEST_F(Callbacks, APageRequestTouchesOnlyThatPagesBytes) {
  FormSet form_set = FormSetOf(KnobItems());
  form_set.forms.push_back(
      Form{2, "Other", {Numeric{.prompt = "C", .storage = kKnobs[&Knobs::c]}}});
  test::TestDriver& driver = AddDriver(form_set);
  driver.buffers[u"Knobs"] = {1, 2, 3, 4};
  OpenSetup();
  Flow().ShowPage(Control(u"A").page_id);
  ASSERT_NE(Control(u"C").page_id, Flow().shown_page_index());

  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
  driver.on_call = [&](const test::DriverCall& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED) *call.request = request;
    return EFI_SUCCESS;
  };
  EXPECT_OK(SetVariableValue(Control(u"B").variable_index, 1, Bytes{20}));
  EXPECT_OK(SetVariableValue(Control(u"C").variable_index, 2, Bytes{30}));
  EXPECT_OK(Change(u"A", 10));
  EXPECT_THAT(driver.buffers[u"Knobs"], ElementsAre(10, 20, 3, 4));

  request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
  EXPECT_OK(Change(u"B", 21));
  EXPECT_EQ(Value(u"B"), 20) << "a discard also undoes the change that asked for it";
  EXPECT_EQ(Value(u"C"), 30);
}

// Pages that lead to each other are each walked once, and the submit comes to an end.
TEST_F(Callbacks, APageSubmitFollowsLinksThatLeadRoundOnce) {
  FormSet form_set = FormSetOf(
      {Ref{.prompt = "To Other", .form = 2}, Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a]}});
  form_set.forms.push_back(Form{
      2,
      "Other",
      {Ref{.prompt = "Back", .form = 1}, Numeric{.prompt = "C", .storage = kKnobs[&Knobs::c]}}});
  test::TestDriver& driver = AddDriver(form_set);
  driver.buffers[u"Knobs"] = {1, 2, 3, 4};
  OpenSetup();
  ASSERT_EQ(Control(u"Back").destination_page_id, Control(u"A").page_id);
  EXPECT_OK(SetVariableValue(Control(u"A").variable_index, 0, Bytes{10}));
  // No question of either page holds the second byte.
  EXPECT_OK(SetVariableValue(Control(u"A").variable_index, 1, Bytes{20}));
  EXPECT_OK(SetVariableValue(Control(u"C").variable_index, 2, Bytes{30}));
  driver.routed.clear();

  EXPECT_OK(SubmitPageValues(Control(u"C").page_id));
  EXPECT_THAT(driver.buffers[u"Knobs"], ElementsAre(10, 2, 30, 4));
  EXPECT_EQ(driver.routed.size(), 1U);
}

TEST_F(Callbacks, APageSubmitLeavesTheOrdersToTheSave) {
  test::TestDriver& driver = AddBoardDriver(
      FormSetOf({Numeric{.prompt = "First", .storage = FirstWordOf(VariableIndex::kBootOrder)},
                 Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a], .flags = kInteractive}}));
  firmware.variables().Put(kBootOrderVariable, Bytes{1, 0, 2, 0});
  OpenSetup();
  Flow().ShowPage(Control(u"A").page_id);
  driver.on_call = [](const test::DriverCall& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED)
      *call.request = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
    return EFI_SUCCESS;
  };
  // The cached form of an order has markers, which storage must never see.
  Variables().cache.Replace(VariableIndex::kBootOrder, {0xFF, 0xFF, 2, 0});
  EXPECT_OK(Change(u"A", 10));
  EXPECT_EQ(driver.buffers[u"Knobs"][0], 10);
  EXPECT_THAT(firmware.variables().Get(kBootOrderVariable), ElementsAre(1, 0, 2, 0));
}

TEST_F(Callbacks, ARefreshGroupReloadsItsQuestionAndTellsTheDriver) {
  test::TestDriver& driver = OpenKnobs(
      {Numeric{.prompt = "A",
               .storage = kKnobs[&Knobs::a],
               .flags = kInteractive,
               .with = {RefreshGroup(kRefreshGroup)}},
       Numeric{
           .prompt = "B", .storage = kKnobs[&Knobs::b], .with = {RefreshGroup(kRefreshGroup)}}});
  driver.buffers[u"Knobs"] = {40, 50, 3, 4};
  driver.on_call = [](const test::DriverCall&) { return EFI_ACCESS_DENIED; };
  uefi::SignalEventGroup(kRefreshGroup);

  EXPECT_EQ(Value(u"A"), 40) << "a refused change keeps what was reloaded";
  EXPECT_EQ(Value(u"B"), 50);
  EXPECT_EQ(driver.TakeActions(), std::vector{EFI_BROWSER_ACTION_CHANGING});
}

// A driver that rewrites its forms leaves one member in the group for each question, not one for
// each version of its forms; the group still serves it after another driver's forms went.
TEST_F(Callbacks, ARefreshGroupForgetsTheQuestionsOfFormsThatWent) {
  const auto member = [](const char* prompt, const Field& storage) {
    return Numeric{.prompt = prompt,
                   .storage = storage,
                   .flags = kInteractive,
                   .with = {RefreshGroup(kRefreshGroup)}};
  };
  const Store<Knobs> other_knobs{{.name = u"OtherKnobs", .guid = kKnobsGuid}};
  const FormSet first = FormSetOf({member("A", kKnobs[&Knobs::a])});
  test::TestDriver& rewriting = AddDriver(first);
  test::TestDriver& going = AddDriver(FormSetOf({member("B", other_knobs[&Knobs::a])}));
  rewriting.buffers[u"Knobs"] = {1, 2, 3, 4};
  going.buffers[u"OtherKnobs"] = {5, 6, 7, 8};
  OpenSetup();

  rewriting.UpdateForms(first);
  RemoveDriver(going);
  EXPECT_TRUE(ApplyHiiNotifications());
  rewriting.calls.clear();
  rewriting.buffers[u"Knobs"] = {9, 2, 3, 4};
  uefi::SignalEventGroup(kRefreshGroup);
  EXPECT_EQ(Value(u"A"), 9);
  EXPECT_EQ(rewriting.TakeActions(),
            (std::vector{EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED}));
}

TEST_F(Callbacks, AStoredPasswordIsNeitherEncodedAgainNorLeftInTheDatabase) {
  const Store<PasswordVariable> passwords{EngineVariable(VariableIndex::kPasswords)};
  test::TestDriver& driver = AddBoardDriver(FormSetOf({Password{
      .prompt = "User", .storage = passwords[&PasswordVariable::user], .flags = kInteractive}}));
  std::vector<EFI_STRING_ID> lent;
  driver.on_call = [&](const test::DriverCall& call) {
    if (call.type == EFI_IFR_TYPE_STRING) lent.push_back(call.value->string);
    return EFI_SUCCESS;
  };
  SecretBytes encoded = EncodePassword(u"old", PasswordVariable::kFieldSize);
  Bytes stored(encoded.begin(), encoded.end());
  stored.resize(sizeof(PasswordVariable));
  const VariableInfo& variable = *GetVariableInfo(VariableIndex::kPasswords);
  firmware.variables().Put({variable.name, variable.guid}, stored);
  OpenSetup();
  const ControlInfo& user = Control(u"User");
  EXPECT_TRUE(CheckPasswordMatch(user, u"old")) << "what the driver retrieved is stored already";

  SavePreviousString(&user, u"sesame");
  EXPECT_OK(CallControlCallback(user, EngineAction::kChange));
  EXPECT_EQ(driver.calls.back().text, u"sesame");
  EXPECT_TRUE(CheckPasswordMatch(user, u"sesame"));
  ASSERT_FALSE(lent.empty());
  for (const EFI_STRING_ID id : lent) {
    for (const char* language : {"en-US", "fr-FR"}) {
      const std::u16string left = GetHiiString(user.handle, id, language).ValueOr(u"");
      EXPECT_EQ(left.find(u"sesame"), std::u16string::npos);
    }
  }
}

TEST_F(Callbacks, ALateDriverKeepsItsStoredValuesAndTheOthersStartAsDefaults) {
  OpenSetup();
  const Store<Knobs> fresh{{.name = u"Fresh", .guid = kKnobsGuid}};
  const Store<Knobs> kept{{.name = u"Kept", .guid = kKnobsGuid}};
  test::TestDriver& driver =
      AddDriver(FormSetOf({Numeric{.prompt = "New", .storage = fresh[&Knobs::a], .standard = 80},
                           Numeric{.prompt = "Old", .storage = kept[&Knobs::a], .standard = 70}}));
  driver.buffers.erase(u"Fresh");
  driver.buffers[u"Kept"] = {5, 6, 7, 8};
  EXPECT_TRUE(ApplyHiiNotifications());
  EXPECT_EQ(Value(u"New"), 80);
  EXPECT_EQ(Value(u"Old"), 5);
  EXPECT_EQ(Variables().std_defaults_cache[Control(u"Old").variable_index][0], 70);
}

TEST_F(Callbacks, ADriverMayAnswerForItsVariableUnderAnotherName) {
  test::TestDriver& driver = AddDriver(FormSetOf(KnobItems(0)));
  driver.answers_as[u"Knobs"] = u"Stored";
  driver.buffers[u"Knobs"] = {1, 2, 3, 4};
  OpenSetup();
  EXPECT_EQ(Value(u"B"), 2);
  EXPECT_OK(Change(u"B", 9));
  EXPECT_OK(SaveSetupVariables());
  EXPECT_THAT(driver.buffers[u"Knobs"], ElementsAre(1, 9, 3, 4));
}

TEST_F(Callbacks, AKeptPreviousValueServesOnlyItsOwnControl) {
  test::TestDriver& driver = OpenKnobs();
  SavePreviousValue(&Control(u"A"));
  EXPECT_OK(Change(u"B", 9));
  EXPECT_EQ(Value(u"A"), 1);
  EXPECT_EQ(Value(u"B"), 9);

  SavePreviousValue(&Control(u"A"));
  driver.on_call = [](const test::DriverCall&) { return EFI_ACCESS_DENIED; };
  EXPECT_EQ(CallControlCallback(Control(u"A"), EngineAction{5}), EFI_UNSUPPORTED);
  EXPECT_OK(SetVariableValue(Control(u"A").variable_index, 0, Bytes{6}));
  EXPECT_EQ(CallControlCallback(Control(u"A"), EngineAction::kChange), EFI_ACCESS_DENIED);
  EXPECT_EQ(Value(u"A"), 6) << "the value kept before the failed call was dropped with it";
}

TEST_F(Callbacks, AnOrderedListIsOfferedAsAWholeBuffer) {
  const Store<std::array<uint8_t, 3>> order{{.name = u"Order", .guid = kKnobsGuid}};
  test::TestDriver& driver = AddDriver(FormSetOf({OrderedList{.prompt = "Order",
                                                              .storage = order.At<uint8_t[3]>(0),
                                                              .options = {{"X", 1}, {"Y", 2}},
                                                              .flags = kInteractive}}));
  driver.buffers[u"Order"] = {2, 1, 0};
  OpenSetup();
  driver.calls.clear();
  ASSERT_EQ(OrderedListEntryCount(), 0);
  SavePreviousValue(&Control(u"Order"));
  EXPECT_OK(SetVariableValue(Control(u"Order").variable_index, 0, Bytes{1, 2, 0}));
  EXPECT_OK(CallControlCallback(Control(u"Order"), EngineAction::kChange));
  ASSERT_EQ(driver.calls.size(), 2);
  EXPECT_EQ(driver.calls[0].type, EFI_IFR_TYPE_BUFFER);
  EXPECT_EQ(driver.calls[0].number & 0xFFFFFF, 0x000201);
}

TEST_F(Callbacks, NestedConditionsGiveTheStrongestThatHolds) {
  const auto nested = [](Expression outer, Expression inner, EFI_IFR_OPCODE outer_code) {
    Items question = {Numeric{.prompt = "Q", .storage = kKnobs[&Knobs::c]}};
    Items inside = {SuppressIf{inner, question}};
    if (outer_code == EFI_IFR_GRAY_OUT_IF_OP) return Items{GrayOutIf{outer, inside}};
    return Items{SuppressIf{outer, {GrayOutIf{inner, question}}}};
  };
  const struct {
    Items items;
    ConditionCode code;
  } cases[] = {
      {nested(true, false, EFI_IFR_GRAY_OUT_IF_OP), ConditionCode::kGrayedOut},
      {nested(true, true, EFI_IFR_GRAY_OUT_IF_OP), ConditionCode::kSuppressed},
      {nested(true, true, EFI_IFR_SUPPRESS_IF_OP), ConditionCode::kSuppressed},
      {nested(false, true, EFI_IFR_SUPPRESS_IF_OP), ConditionCode::kGrayedOut},
      {nested(false, false, EFI_IFR_GRAY_OUT_IF_OP), ConditionCode::kNone},
  };
  for (const auto& given : cases) {
    test::TestDriver& driver = AddDriver(FormSetOf(given.items));
    OpenSetup();
    EXPECT_EQ(EvaluateControlCondition(Control(u"Q")), given.code);
    RemoveDriver(driver);
  }
}

class Notifications : public Callbacks {
 protected:
  static void Queue(EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE type) {
    EXPECT_OK(HiiPackageNotify(EFI_HII_PACKAGE_FORMS, nullptr, nullptr, handle, type));
  }
  static constexpr auto kNew = EFI_HII_DATABASE_NOTIFY_NEW_PACK;
  static constexpr auto kRemove = EFI_HII_DATABASE_NOTIFY_REMOVE_PACK;
  static constexpr auto kAdd = EFI_HII_DATABASE_NOTIFY_ADD_PACK;

  void TearDown() override { DropHiiNotifications(); }
};

TEST_F(Notifications, PruningLeavesOneChangeOfEachKindAndDropsWhatCancelsOut) {
  const EFI_HII_HANDLE held = OpenKnobs().handle();
  const auto never_held = reinterpret_cast<EFI_HII_HANDLE>(0x5EED);

  Queue(held, kAdd);
  Queue(held, kAdd);
  EXPECT_OK(ProcessHiiNotifications());
  EXPECT_THAT(QueuedHiiNotifications(), ElementsAre(HiiNotifyNode{held, kAdd}));
  DropHiiNotifications();

  Queue(held, kNew);
  Queue(held, kRemove);
  EXPECT_EQ(ProcessHiiNotifications(), EFI_ABORTED);
  EXPECT_THAT(QueuedHiiNotifications(), IsEmpty());

  Queue(never_held, kNew);
  Queue(never_held, kRemove);
  EXPECT_EQ(ProcessHiiNotifications(), EFI_NOT_FOUND);
  EXPECT_THAT(QueuedHiiNotifications(), ElementsAre(HiiNotifyNode{never_held, kNew}));
  EXPECT_TRUE(HiiNotifyPendingFlag());
}

}  // namespace
}  // namespace vorn::engine
