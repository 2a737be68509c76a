// The tables of a setup run: ready-made pages, form sets parsed afresh, REF targets, and forms
// that come and go while setup runs.
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "engine/forms/dynamic_pages.h"
#include "engine/forms/forms_package.h"
#include "engine/forms/ifr/accessors.h"
#include "engine/forms/ifr/opcode.h"
#include "engine/forms/setup_data.h"
#include "engine/forms/table_builder.h"
#include "engine/forms/table_services.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/hii_notifications.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/raid_config.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/variable.h"
#include "tests/engine/support/engine_fixture.h"
#include "tools/forms/setup_data_writer.h"

namespace vorn::engine {
namespace {

using namespace tools::forms;

// Runs setup over whole form sets and checks the tables as a unit: page ids, parents, links on the
// root page, the count of dynamic pages and the lifetime of records. Pages come either from setup
// data, which UseSetupData can replace before OpenSetup, or from parsing a driver's package.
// Changes made by drivers after OpenSetup reach the tables through ApplyHiiNotifications, so tests
// call it before they look again. Page ids are what links hold, so much of the checking is that an
// id still leads to the right form after pages were added, replaced or lost.
struct Knobs {
  uint8_t a;
  uint8_t b;
};

constexpr EFI_GUID kBoardGuid = "4D8B0E27-61A3-4C5F-9E12-B7F03C84D569"_guid;
// Differs from the other GUID in its last digit, so a comparison that stops early would mix up the
// two form sets.
constexpr EFI_GUID kOtherBoardGuid = "4D8B0E27-61A3-4C5F-9E12-B7F03C84D56A"_guid;
// The kEngineHeld flag is there to be found again on the variable record that is made from setup
// data.
const Store<Knobs> kKnobs{
    {.name = u"Knobs", .guid = kBoardGuid, .flags = VariableFlag::kEngineHeld}};
const Store<Knobs> kOtherKnobs{{.name = u"OtherKnobs", .guid = kOtherBoardGuid}};

// Gives null for a prompt that is not there, so absence can be tested. The shared pointer can be
// turned into a weak one to watch when the tables let go of the control.
std::shared_ptr<ControlInfo> FindControl(std::u16string_view prompt) {
  for (const auto& control : LiveControls()) {
    if (HiiText(control->handle, control->prompt_id) == prompt) return control;
  }
  return nullptr;
}

// Reads the firmware's variable store and not the engine's cache, so it sees what was really
// written.
uint64_t StoredDynamicPageCount(test::Firmware& firmware) {
  const Bytes stored = firmware.variables().Get(kDynamicPageCountVariable);
  uint64_t count = 0;
  EXPECT_EQ(stored.size(), sizeof(count));
  // The size check above records a failure but does not stop, so the copy is limited to what both
  // sides hold. A missing variable gives 0.
  std::copy_n(stored.begin(), std::min(stored.size(), sizeof(count)),
              AsWritableBytes(count).begin());
  return count;
}

// Every REF that names a form leads to that form of its form set, or of the one it names.
void ExpectRefsLeadToTheirForms() {
  // Counts the REFs looked at, because a loop that finds none would otherwise pass.
  size_t refs = 0;
  for (const auto& page : LivePages()) {
    for (const auto& control : page->controls) {
      const Opcode opcode = control->opcode;
      // QuestionId follows FormId, so an opcode that ends before that offset has no complete form
      // id to compare.
      if (control->type != ControlType::kRef || opcode.length() < offsetof(EFI_IFR_REF, QuestionId))
        continue;
      ++refs;
      const auto ref = opcode.As<EFI_IFR_REF>();
      const auto target = GetPageInfo(control->destination_page_id);
      SCOPED_TRACE(Narrow(HiiText(control->handle, control->prompt_id)));
      // In a helper this assertion leaves the helper only; the calling test goes on, marked as
      // failed.
      ASSERT_TRUE(target && target->handle);
      EXPECT_EQ(target->form_id, ref.FormId);
      // A REF without a form set GUID means a form of the form set it stands in, so the GUID is
      // then taken from its own page.
      const EFI_GUID form_set = ref.FormSetId == EFI_GUID{} ? FormSetGuidOf(*page) : ref.FormSetId;
      EXPECT_EQ(FormSetGuidOf(*target), form_set);
    }
  }
  EXPECT_GT(refs, 0U);
}

// Inside this fixture the plain name Tables means the class, which is why the tests call the
// engine's function as engine::Tables().
class Tables : public test::EngineTest {
 protected:
  // A grown one has a fourth form, and so more pages than before.
  static FormSet BoardForms(const EFI_GUID& guid, const Store<Knobs>& store, bool grown = false) {
    const std::string name = Narrow(store.name);
    Items third = {Numeric{.prompt = name + " B", .storage = store[&Knobs::b]}};
    // Must happen before the form set is put together below, which takes the items of the third
    // form as they are then.
    if (grown) third.push_back(Ref{.prompt = name + " to Fourth", .form = 4});
    FormSet form_set{
        .guid = guid,
        .title = name,
        .forms = {Form{1,
                       name + " Main",
                       {Ref{.prompt = name + " to Second", .form = 2},
                        Numeric{.prompt = name + " A", .storage = store[&Knobs::a]}}},
                  Form{2, name + " Second", {Ref{.prompt = name + " to Third", .form = 3}}},
                  Form{3, name + " Third", third}}};
    if (grown) {
      form_set.forms.push_back(
          Form{4, name + " Fourth", {Numeric{.prompt = "Added", .storage = store[&Knobs::a]}}});
    }
    return form_set;
  }
};

TEST_F(Tables, AFormSetAddedDuringSetupHasAPageUntilItGoes) {
  OpenSetup();
  // Taken after the first build, so the checks below measure just what the late driver changes.
  const uint64_t before = engine::Tables().dynamic_page_count;
  EXPECT_EQ(StoredDynamicPageCount(firmware), before);

  test::TestDriver& late =
      AddDriver(FormSetOf({Numeric{.prompt = "Late", .storage = kKnobs[&Knobs::a]}}));
  EXPECT_TRUE(ApplyHiiNotifications());
  const auto control = FindControl(u"Late");
  ASSERT_TRUE(control);
  const PageId page = control->page_id;
  // The count lives in three places: the tables, the firmware variable and the cached variable.
  // The three must move together, or conditions that read the variable would disagree with the
  // pages.
  EXPECT_EQ(engine::Tables().dynamic_page_count, before + 1);
  EXPECT_EQ(StoredDynamicPageCount(firmware), before + 1);
  EXPECT_EQ(*GetVariableValueAs<uint64_t>(VariableIndex::kDynamicPageCount), before + 1);
  const auto& links = GetPageInfo(kRootPage)->controls;
  // Handle and destination are both compared: a link of the right driver to the wrong page would
  // not do.
  EXPECT_TRUE(std::ranges::any_of(links, [&](const auto& link) {
    return link->handle == late.handle() && link->destination_page_id == page;
  }));

  RemoveDriver(late);
  EXPECT_TRUE(ApplyHiiNotifications());
  EXPECT_OK(CommitPageChanges());
  EXPECT_FALSE(FindControl(u"Late"));
  // The page entry itself stays and just loses its handle, so its id is still valid to look up and
  // the ids of other pages do not shift.
  EXPECT_FALSE(GetPageInfo(page)->handle);
  EXPECT_EQ(engine::Tables().dynamic_page_count, before);
  EXPECT_EQ(StoredDynamicPageCount(firmware), before);
  // The cached copy has to come down as well, back to the value from before the driver came.
  EXPECT_EQ(*GetVariableValueAs<uint64_t>(VariableIndex::kDynamicPageCount), before);
}

TEST_F(Tables, OnlyFormSetsThatWereCountedLowerTheCount) {
  FormSet refused = FormSetOf({Numeric{.prompt = "Refused", .storage = kKnobs[&Knobs::a]}});
  // A class that setup does not show, so this form set gets no controls and is not counted.
  refused.class_guids = {"A1B2C3D4-0000-4000-8000-000000000001"_guid};
  FormSet health = FormSetOf({Numeric{.prompt = "Health", .storage = kKnobs[&Knobs::a]}});
  // The third kind: a driver health form set gets its controls but does not raise the count.
  health.class_guids = {EFI_HII_DRIVER_HEALTH_FORMSET_GUID};
  test::TestDriver& counted =
      AddDriver(FormSetOf({Numeric{.prompt = "Counted", .storage = kKnobs[&Knobs::a]}}));
  test::TestDriver& refused_driver = AddDriver(refused);
  OpenSetup();
  EXPECT_FALSE(FindControl(u"Refused"));
  // Includes the form set Counted but not the refused one.
  const uint64_t before = engine::Tables().dynamic_page_count;

  test::TestDriver& health_driver = AddDriver(health);
  EXPECT_TRUE(ApplyHiiNotifications());
  EXPECT_TRUE(FindControl(u"Health"));
  EXPECT_EQ(engine::Tables().dynamic_page_count, before);

  RemoveDriver(refused_driver);
  RemoveDriver(health_driver);
  // Two form sets went that had never been counted. Taking one off for each would leave the count
  // two too low.
  EXPECT_TRUE(ApplyHiiNotifications());
  EXPECT_EQ(engine::Tables().dynamic_page_count, before);
  EXPECT_TRUE(FindControl(u"Counted"));
  RemoveDriver(counted);
  EXPECT_TRUE(ApplyHiiNotifications());
  // The one that had been counted lowers it by exactly one.
  EXPECT_EQ(engine::Tables().dynamic_page_count, before - 1);
}

TEST_F(Tables, AFormSetIsJudgedByItsFirstClassOnly) {
  constexpr EFI_GUID kOtherClass = "A1B2C3D4-0000-4000-8000-000000000002"_guid;
  FormSet first = FormSetOf({Numeric{.prompt = "First", .storage = kKnobs[&Knobs::a]}});
  // Both form sets list the same two classes in opposite order, so just the order can explain the
  // different outcome.
  first.class_guids = {EFI_HII_PLATFORM_SETUP_FORMSET_GUID, kOtherClass};
  FormSet second = FormSetOf({Numeric{.prompt = "Second", .storage = kKnobs[&Knobs::a]}});
  second.class_guids = {kOtherClass, EFI_HII_PLATFORM_SETUP_FORMSET_GUID};
  AddDriver(first);
  AddDriver(second);
  OpenSetup();
  EXPECT_TRUE(FindControl(u"First"));
  EXPECT_FALSE(FindControl(u"Second"));
}

// The board's first form set grew after its setup data was made; the second did not, but its
// pages now lie elsewhere.
TEST_F(Tables, AFormSetLongerThanItsSetupDataIsParsedAndEveryPageStillLeadsRight) {
  test::TestDriver& first = AddDriver(BoardForms(kBoardGuid, kKnobs));
  test::TestDriver& second = AddDriver(BoardForms(kOtherBoardGuid, kOtherKnobs));
  // The setup data is made from the forms as compiled at first. The update below has to come after
  // it, so that the package outgrows its description.
  UseSetupData(*ParseSetupDataHeader(MakeSetupData({first.compiled(), second.compiled()})));
  first.UpdateForms(BoardForms(kBoardGuid, kKnobs, true));
  OpenSetup();

  ASSERT_TRUE(FindControl(u"Added"));
  // Parsing a form set that the setup data knows does not turn it into a dynamic page.
  EXPECT_EQ(engine::Tables().dynamic_page_count, 0U);
  std::map<std::pair<EFI_GUID, EFI_FORM_ID>, PageId> pages;
  for (const auto& page : LivePages()) {
    // The key is the form set together with the form id, as both form sets have forms 1 to 3. An
    // insertion that fails means that a form was given a second page.
    EXPECT_TRUE(pages.try_emplace({FormSetGuidOf(*page), page->form_id}, page->page_id).second)
        << "form " << page->form_id << " is on two pages";
  }
  // Four forms of the grown form set and three of the other.
  EXPECT_EQ(pages.size(), 7U);
  ExpectRefsLeadToTheirForms();
  for (const EFI_GUID& guid : {kBoardGuid, kOtherBoardGuid}) {
    // The parents must follow the new page ids. Ids kept from the setup data would point to the
    // wrong form once the first form set takes one page more.
    EXPECT_EQ(GetPageInfo(pages.at({guid, 2}))->parent_page_id, pages.at({guid, 1}));
    EXPECT_EQ(GetPageInfo(pages.at({guid, 3}))->parent_page_id, pages.at({guid, 2}));
  }
  // The record that the setup data made for the varstore is taken with its storage flags.
  const VariableInfo& knobs = *GetVariableInfo(FindControl(u"Knobs A")->variable_index);
  EXPECT_EQ(knobs.name, u"Knobs");
  EXPECT_TRUE(knobs.flags.Has(VariableFlag::kEngineHeld));
  // A record made from setup data is tied to the driver whose package list is really in the
  // database.
  EXPECT_EQ(knobs.handle, first.handle());
}

// A form set of the setup data that is not in the database keeps its pages, without a handle, and
// takes its link on the root page with it; the other form sets keep theirs.
TEST_F(Tables, AFormSetMissingFromTheDatabaseKeepsItsPagesWithoutAHandle) {
  test::TestDriver& first = AddDriver(BoardForms(kBoardGuid, kKnobs));
  test::TestDriver& second = AddDriver(BoardForms(kOtherBoardGuid, kOtherKnobs));
  UseSetupData(*ParseSetupDataHeader(MakeSetupData({first.compiled(), second.compiled()})));
  // Removed after its forms went into the setup data and before setup runs, so its pages are
  // described but no package stands behind them.
  RemoveDriver(first);
  OpenSetup();

  size_t without_handle = 0;
  // Goes over the full table, as the pages looked for here are those without a handle.
  for (const auto& page : engine::Tables().pages) {
    if (page->page_id == kRootPage) continue;
    without_handle += page->handle == nullptr;
    // Checks both directions: each page of the missing form set lacks a handle, and no page of the
    // other form set does.
    EXPECT_EQ(page->handle == nullptr, FormSetGuidOf(*page) == kBoardGuid) << page->form_id;
  }
  EXPECT_EQ(without_handle, 3U);
  std::vector<std::shared_ptr<ControlInfo>> links;
  // Drops links without a handle and controls without an opcode, which leaves the links that lead
  // to a form set in the database.
  std::ranges::copy_if(GetPageInfo(kRootPage)->controls, std::back_inserter(links),
                       [](const auto& link) { return link->handle && !link->opcode.empty(); });
  ASSERT_EQ(links.size(), 1U);
  EXPECT_EQ(links[0]->handle, second.handle());
  // The link's prompt is the form set's title, which BoardForms takes from the store's name.
  EXPECT_EQ(HiiText(second.handle(), GetPromptToken(links[0]->opcode)), u"OtherKnobs");
  const auto top = GetPageInfo(links[0]->destination_page_id);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->handle, second.handle());
  EXPECT_EQ(top->form_id, 1);
}

// Each of the board's tabs gets a link on the root page after a blank; the eighth stands apart,
// after two.
TEST_F(Tables, TheBoardsTabsAreLinkedFromTheRootPage) {
  FormSet board{.guid = kBoardFormSetGuid, .title = "Board"};
  Items to_tabs;
  // Each tab's title carries its place in kTabs, so the order of the links can be read from the
  // titles.
  for (size_t i = 0; i < std::size(board_form::kTabs); ++i) {
    const std::string title = "Tab " + std::to_string(i + 1);
    to_tabs.push_back(Ref{.prompt = "To " + title, .form = board_form::kTabs[i]});
    board.forms.push_back(Form{
        board_form::kTabs[i], title, {Numeric{.prompt = title, .storage = kKnobs[&Knobs::a]}}});
  }
  // Inserted last because its REFs are collected in the loop, but placed first so that it is the
  // form set's first form.
  board.forms.insert(board.forms.begin(), Form{board_form::kTop, "Top", to_tabs});
  const test::TestDriver& driver = AddBoardDriver(board);
  // Counted before setup runs, since the root page has controls of its own and the links are put
  // after them.
  const size_t own_controls = GetPageInfo(kRootPage)->controls.size();
  OpenSetup();

  const auto& controls = GetPageInfo(kRootPage)->controls;
  std::vector<std::string> links;
  for (const auto& link : std::span(controls).subspan(own_controls)) {
    // A blank is the very control that opens the root page, used again, so comparing pointers is
    // enough to know it.
    if (link == controls.front()) {
      links.push_back("-");
      continue;
    }
    EXPECT_EQ(link->handle, driver.handle());
    const auto tab = GetPageInfo(link->destination_page_id);
    const std::string title = Narrow(HiiText(driver.handle(), GetPromptToken(link->opcode)));
    // A link to no page compares as an empty title, which fails with a readable message where
    // following the null pointer would crash.
    EXPECT_EQ(tab ? Narrow(HiiText(tab->handle, tab->title_id)) : "", title);
    links.push_back(title);
  }
  // Seventeen entries: eight tabs, a blank before each of the first seven and two before the last.
  EXPECT_THAT(links,
              testing::ElementsAre("-", "Tab 1", "-", "Tab 2", "-", "Tab 3", "-", "Tab 4", "-",
                                   "Tab 5", "-", "Tab 6", "-", "Tab 7", "-", "-", "Tab 8"));
}

TEST_F(Tables, BuildingTwiceGivesTheSameTables) {
  // One form set is added as the board's and one as an ordinary driver's, so a rebuild is checked
  // for both ways in.
  test::TestDriver& board = AddBoardDriver(BoardForms(kBoardGuid, kKnobs));
  AddDriver(BoardForms(kOtherBoardGuid, kOtherKnobs));
  const auto describe = [] {
    std::vector<std::tuple<EFI_FORM_ID, PageId, PageId, size_t>> pages;
    for (const auto& page : LivePages()) {
      // Page ids and parents are compared along with the number of controls, so pages left over
      // from the first run, or links added twice, would show.
      pages.emplace_back(page->form_id, page->page_id, page->parent_page_id, page->controls.size());
    }
    return pages;
  };
  OpenSetup();
  const auto first = describe();
  OpenSetup();
  EXPECT_EQ(describe(), first);
  EXPECT_EQ(GetPageInfo(FindControl(u"Knobs A")->page_id)->handle, board.handle());
}

// A driver rewrites its forms while setup runs. A form that stays keeps its page id, whatever it
// holds now, so that links from other form sets still lead to it; a new form gets a page of its
// own; the records of the old forms are released, also of one that went.
TEST_F(Tables, FormsThatADriverRewritesKeepTheirPagesAndTheOldRecordsAreReleased) {
  test::TestDriver& board = AddDriver(BoardForms(kBoardGuid, kKnobs));
  // A link from outside the form set, which the board's driver cannot correct when it rewrites its
  // own forms.
  AddDriver(FormSetOf({Ref{.prompt = "To Third", .form = 3, .form_set = kBoardGuid}}));
  OpenSetup();
  const auto page_of = [&](EFI_FORM_ID form_id) {
    // Gives null when the form has no page, which the end of the test relies on for form 2.
    return GetPageInfo(FindPageOfFormSetForm(kBoardGuid, form_id).ValueOr(kNoPage));
  };
  // Weak pointers, because a shared one held here would itself keep the old record alive and hide
  // a leak.
  const std::weak_ptr<PageInfo> old_third = page_of(3);
  const std::weak_ptr<PageInfo> old_second = page_of(2);
  const std::weak_ptr<ControlInfo> old_control = FindControl(u"Knobs B");
  // Ids are copied out as plain values, since the records they come from are about to be replaced.
  const PageId main = page_of(1)->page_id;
  const PageId second = page_of(2)->page_id;
  const PageId third = page_of(3)->page_id;
  const size_t page_count = engine::Tables().pages.size();
  const uint64_t dynamic_page_count = engine::Tables().dynamic_page_count;

  FormSet rewritten = BoardForms(kBoardGuid, kKnobs, true);
  // Takes out form 2 and leaves forms 1, 3 and 4, so one update covers a form that stays, one that
  // goes and one that is new.
  rewritten.forms.erase(rewritten.forms.begin() + 1);
  board.UpdateForms(rewritten);
  EXPECT_TRUE(ApplyHiiNotifications());

  ASSERT_TRUE(page_of(3));
  EXPECT_EQ(page_of(1)->page_id, main);
  EXPECT_EQ(page_of(3)->page_id, third);
  // The rewritten form 3 holds the question and the new REF to form 4. One control would mean that
  // the old content was kept.
  EXPECT_EQ(page_of(3)->controls.size(), 2U);
  // The id is the same but the record behind it is a new one, so code must hold on to page ids and
  // not to page records across an update.
  EXPECT_TRUE(old_third.expired());
  EXPECT_TRUE(old_control.expired());
  EXPECT_EQ(FindControl(u"To Third")->destination_page_id, third);
  EXPECT_EQ(FindControl(u"Knobs B")->page_id, third);
  ASSERT_TRUE(page_of(4));
  // The new page goes to the end of the table, so its id is the former number of pages. The place
  // left by form 2 is not used for it.
  EXPECT_EQ(page_of(4)->page_id, page_count);
  EXPECT_EQ(FindControl(u"Knobs to Fourth")->destination_page_id, page_of(4)->page_id);
  EXPECT_EQ(engine::Tables().dynamic_page_count, dynamic_page_count);
  // The driver already had a link on the root page, and the update must not add a second.
  EXPECT_EQ(std::ranges::count_if(GetPageInfo(kRootPage)->controls,
                                  [&](const auto& link) { return link->handle == board.handle(); }),
            1);

  // The form that went leaves a page without a handle, and no record.
  EXPECT_FALSE(page_of(2));
  EXPECT_TRUE(old_second.expired());
  // The id of form 2 still finds an entry, but one without a handle, so a REF that kept this id
  // has something to be checked against.
  EXPECT_FALSE(GetPageInfo(second)->handle);
  // One page more for form 4 and none less for form 2.
  EXPECT_EQ(engine::Tables().pages.size(), page_count + 1);
}

// Favourites and search know a control by its form and key, whichever way its page was made.
TEST_F(Tables, KeysAreUniqueAndTheSameOnReadyMadeAndParsedPages) {
  FormSet form_set = BoardForms(kBoardGuid, kKnobs);
  // A question with a check stands between two labels. If the check took up keys on one way and
  // not on the other, the label after it would get a different key.
  form_set.forms.push_back(Form{4,
                                "Checked",
                                {Label{"Before"},
                                 Numeric{.prompt = "Checked A",
                                         .storage = kKnobs[&Knobs::a],
                                         .with = {InconsistentIf{Expression(This()) > 5, "No"}}},
                                 Label{"After"}}});
  const auto keys = [] {
    std::set<std::tuple<EFI_FORM_ID, uint16_t, ControlType>> keys;
    size_t controls = 0;
    for (const auto& page : LivePages()) {
      for (const auto& control : page->controls) {
        keys.emplace(page->form_id, control->key, control->type);
        ++controls;
      }
    }
    // A set drops duplicates, so it is as large as the number of controls only if no two share
    // form, key and type.
    EXPECT_EQ(keys.size(), controls);
    return keys;
  };
  AddBoardDriver(form_set);
  OpenSetup();
  ASSERT_EQ(engine::Tables().dynamic_page_count, 0U);
  const auto ready_made = keys();
  // Setup data that describes no form sets makes the same driver's forms go through the parser,
  // which the dynamic page count of 1 confirms.
  UseSetupData(*ParseSetupDataHeader(MakeSetupData({})));
  OpenSetup();
  ASSERT_EQ(engine::Tables().dynamic_page_count, 1U);
  EXPECT_EQ(keys(), ready_made);
}

TEST_F(Tables, AResetButtonPutsTheDefaultsOfItsIdIntoItsOwnPageOnly) {
  // A has a different value for each of the two default classes, while Computed has just an
  // expression, given for the standard class.
  FormSet form_set = FormSetOf(
      {ResetButton{.prompt = "Reset"},
       Numeric{.prompt = "A", .storage = kOtherKnobs[&Knobs::a], .standard = 5, .manufacturing = 7},
       Numeric{.prompt = "Computed",
               .storage = kOtherKnobs[&Knobs::b],
               .with = {Default{EFI_HII_DEFAULT_CLASS_STANDARD,
                                Expression(kOtherKnobs[&Knobs::a]) + 1}}}});
  // Has a standard default of 6 on another page, so a reset that went beyond its own page would be
  // seen.
  form_set.forms.push_back(Form{
      2, "Other", {Numeric{.prompt = "Elsewhere", .storage = kKnobs[&Knobs::a], .standard = 6}}});
  AddDriver(form_set);
  OpenSetup();
  const ControlInfo& reset = Control(u"Reset");
  // Id 0x3000 has no default on A, so A keeps its 1. Computed still becomes 1 + 1 = 2, because its
  // expression is used for the other ids as well.
  for (const auto& [id, a, computed] : {std::tuple{EFI_HII_DEFAULT_CLASS_STANDARD, 5, 6},
                                        {EFI_HII_DEFAULT_CLASS_MANUFACTURING, 7, 8},
                                        {EFI_DEFAULT_ID{0x3000}, 1, 2}}) {
    // Put back to 1 in each round, or the result of the round before could pass for that of this
    // one.
    EXPECT_OK(Change(u"A", 1));
    EXPECT_OK(Change(u"Elsewhere", 1));
    EXPECT_OK(ApplyDefaultIdToPage(reset, id));
    EXPECT_EQ(Value(u"Elsewhere"), 1) << id;
    EXPECT_EQ(Value(u"A"), a) << id;
    // An expression is worked out anew, from what the page holds now.
    EXPECT_EQ(Value(u"Computed"), computed) << id;
  }
}

TEST_F(Tables, ARefThatNamesADevicePathLeadsToThatDevicesForm) {
  FormSet target = FormSetOf({Numeric{.prompt = "Target One", .storage = kKnobs[&Knobs::a]}});
  target.forms.push_back(
      Form{2, "Two", {Numeric{.prompt = "Target Two", .storage = kKnobs[&Knobs::b]}}});
  const test::TestDriver& device = AddDriver(target);
  // The path is read from the handle that the target's driver was given, so that driver must be
  // added before the REFs are written.
  const std::string path = Narrow(*GetHandleDevicePathText(device.handle()));
  // The three REFs name the same form and form set and differ just in the device path: the right
  // one, none, and one with a node too many.
  AddDriver(
      FormSetOf({Ref{.prompt = "By path", .form = 2, .form_set = target.guid, .device_path = path},
                 Ref{.prompt = "By form set", .form = 2, .form_set = target.guid},
                 Ref{.prompt = "Wrong path",
                     .form = 2,
                     .form_set = target.guid,
                     .device_path = path + "/Pci(0x1,0x0)"}}));
  OpenSetup();
  const PageId two = FindControl(u"Target Two")->page_id;
  EXPECT_EQ(FindControl(u"By path")->destination_page_id, two);
  EXPECT_EQ(FindControl(u"By form set")->destination_page_id, two);
  // A path that matches no device is not ignored in favour of the form set's GUID: the REF leads
  // to the page it stands on.
  EXPECT_EQ(FindControl(u"Wrong path")->destination_page_id, FindControl(u"Wrong path")->page_id);
}

// Lookups on the built tables go by the package list: a varstore id, a form set's title and help,
// the RAID driver's forms.
TEST_F(Tables, LookupsGoByThePackageListTheyAreAskedFor) {
  FormSet first = FormSetOf({Numeric{.prompt = "First", .storage = kKnobs[&Knobs::a]}});
  first.help = "First help";
  FormSet raid = FormSetOf({Numeric{.prompt = "Raid", .storage = kOtherKnobs[&Knobs::a]}});
  raid.guid = kRaidConfigGuid;
  const test::TestDriver& one = AddDriver(first);
  const test::TestDriver& other = AddDriver(raid);
  OpenSetup();

  for (const auto* driver : {&one, &other}) {
    const ControlInfo& control = Control(driver == &one ? u"First" : u"Raid");
    const EFI_VARSTORE_ID id = driver->compiled().var_stores.front().id;
    // Takes a control along with the id, since the same varstore id can occur in several package
    // lists and the control tells which one is meant.
    const auto index = FindVariableOfVarStore(id, control);
    ASSERT_OK(index.status());
    EXPECT_EQ(*index, control.variable_index);
  }
  // Without equal ids the lookups above would succeed even if the package list were ignored.
  ASSERT_EQ(one.compiled().var_stores.front().id, other.compiled().var_stores.front().id)
      << "so that only the package list tells the two apart";
  // An id that the control's package list does not declare is an error and not some other
  // variable.
  EXPECT_EQ(FindVariableOfVarStore(0x7777, Control(u"First")).status(), EFI_NOT_FOUND);

  const auto title = GetFormSetTitleAndHelp(one.handle());
  ASSERT_OK(title.status());
  EXPECT_EQ(HiiText(one.handle(), title->title), u"Driver");
  EXPECT_EQ(HiiText(one.handle(), title->help), u"First help");

  EXPECT_EQ(FindRaidHiiHandle(0), other.handle());
  // There is one RAID form set, so index 1 is past the end and gives the handle that stands for
  // none.
  EXPECT_EQ(FindRaidHiiHandle(1), NoRaidHiiHandle());

  // Kept before the driver is removed, since the lookup below needs the old handle after its
  // driver has gone.
  const EFI_HII_HANDLE gone = one.handle();
  RemoveDriver(one);
  EXPECT_TRUE(ApplyHiiNotifications());
  // Once the removal has been applied, the old handle is refused and no longer gives the title and
  // help found before.
  EXPECT_EQ(GetFormSetTitleAndHelp(gone).status(), EFI_INVALID_PARAMETER);
}

}  // namespace
}  // namespace vorn::engine
