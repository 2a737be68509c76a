// Form sets as the parser turns them into pages, controls and variables.
#include <list>

#include <gmock/gmock.h>

#include "engine/forms/ifr/form_set_header.h"
#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/byte_writer.h"
#include "platform/protocols/ifr_extensions.h"
#include "tests/engine/support/engine_fixture.h"
#include "tools/forms/emitter.h"

namespace vorn::engine {
namespace {

using namespace tools::forms;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

// Builds small form sets with the emitter, runs setup over them and compares the resulting
// controls, defaults, page links and variable records with what the opcodes asked for. The usual
// path is AddDriver with a form set, then OpenSetup to build the tables, then a lookup by prompt,
// so prompts are kept distinct within a test. Tests of the package format itself hand bytes to
// ReadFormSetHeader, often after changing a byte of a compiled package. Most questions share one
// store and one GUID, which makes the offset, width or kind of a question the thing that tells it
// apart.
struct Knobs {
  uint8_t a;
  uint16_t wide;
  // Two-byte elements, so an ordered list whose values are written as single bytes has to be
  // widened.
  uint16_t order[3];
  // Room for six characters, 12 bytes, which is more than the default text "abc" fills.
  char16_t name[6];
};

constexpr EFI_GUID kKnobsGuid = "3C7A2E15-6B48-4F09-8D31-A5E90B27C614"_guid;
const Store<Knobs> kKnobs{{.name = u"Knobs", .guid = kKnobsGuid}};
// Has the GUID of kKnobs on purpose: the kind of store, not the GUID, must keep their records
// apart.
const VarStore kNamed{.guid = kKnobsGuid, .kind = StoreKind::kNameValue};

// Returns false for a prompt that no live control has, so a test can assert that a form set was
// left out.
bool HasControl(std::u16string_view prompt) {
  for (const auto& control : LiveControls()) {
    if (HiiText(control->handle, control->prompt_id) == prompt) return true;
  }
  return false;
}

// Keeps the order of the page's controls, so a comparison checks sequence as well as number. The
// page must exist, as the result of the lookup is used at once.
std::vector<ControlType> TypesOnPage(PageId page) {
  std::vector<ControlType> types;
  for (const auto& control : GetPageInfo(page)->controls) {
    types.push_back(control->type);
  }
  return types;
}

// Writes id, type and value one after the other with no padding. The caller picks the type freely,
// so it can differ from the width of the question the opcode is put into.
Bytes DefaultOpcode(EFI_DEFAULT_ID id, EFI_IFR_TYPE type, Bytes value) {
  return MakeOpcode(EFI_IFR_DEFAULT_OP, ByteWriter().Write(id).Write(type).Write(value).Take());
}

class Parser : public test::EngineTest {};

TEST_F(Parser, AQuestionWithoutAVarStoreHasAValueOfItsOwn) {
  AddDriver(FormSetOf({Numeric{.prompt = "Size", .storage = Unstored<uint32_t>()},
                       Numeric{.prompt = "Count", .storage = Unstored<uint8_t>()}}));
  OpenSetup();
  // A snapshot from before the change; comparing it afterwards shows that the new value did not
  // land in Setup's bytes.
  const Bytes setup_before = GetCachedVariable(VariableIndex::kSetup);
  // Needs more than 16 bits: a value cut to two bytes would read back as 0x2345.
  EXPECT_OK(Change(u"Size", 0x12345));
  EXPECT_EQ(Value(u"Size"), 0x12345);
  EXPECT_EQ(Value(u"Count"), 0);
  EXPECT_EQ(GetCachedVariable(VariableIndex::kSetup), setup_before);

  const VariableIndex size = Control(u"Size").variable_index;
  // An assertion, because the checks below describe the record of Size alone and mean little if
  // both questions share one.
  ASSERT_NE(size, Control(u"Count").variable_index);
  EXPECT_NE(size, VariableIndex::kSetup);
  const VariableInfo& value = *GetVariableInfo(size);
  EXPECT_TRUE(value.name.empty());
  EXPECT_TRUE(value.flags.Has(VariableFlag::kNeverWritten));
  EXPECT_TRUE(value.flags.Has(VariableFlag::kEngineHeld));
  // The record is as large as the question's own integer, four bytes here, and not a common size
  // for questions without a store.
  EXPECT_EQ(value.size, sizeof(uint32_t));
}

TEST_F(Parser, NameValueAndBufferVarStoresOfOneGuidKeepTheirOwnRecords) {
  AddDriver(FormSetOf({Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a]},
                       Numeric{.prompt = "Speed", .storage = kNamed.Named<uint16_t>("Speed")},
                       Numeric{.prompt = "Depth", .storage = kNamed.Named<uint8_t>("Depth")}}));
  OpenSetup();
  const VariableInfo& buffer = *GetVariableInfo(Control(u"A").variable_index);
  EXPECT_EQ(buffer.name, u"Knobs");
  EXPECT_FALSE(buffer.flags.Has(VariableFlag::kNameValue));
  // The prompts are the same text as the element names, so one string serves both to find the
  // control and to check the name of its record.
  for (const auto& [prompt, size] : {std::pair{u"Speed", 2}, {u"Depth", 1}}) {
    const VariableInfo& named = *GetVariableInfo(Control(prompt).variable_index);
    EXPECT_EQ(named.name, prompt);
    EXPECT_TRUE(named.flags.Has(VariableFlag::kNameValue));
    EXPECT_EQ(named.size, size);
    // Each named value is a whole record of its own, so its question starts at 0, even for Depth,
    // which is declared after the two bytes of Speed.
    EXPECT_EQ(GetQuestionOffset(Control(prompt)), 0);
  }
}

// The length takes the first three bytes of a package header, low byte first, and the fourth byte
// is the package type, which must stay. A package of 0x123 bytes gets 23 01 00. Tests that add or
// remove bytes need this, or the package would be refused for its length and not for the change
// under test.
Bytes WithLengthInHeader(Bytes package) {
  const auto length = static_cast<uint32_t>(package.size());
  std::copy_n(AsBytes(length).begin(), 3, package.begin());
  return package;
}

TEST_F(Parser, OnlyTheBoardsGuidOpcodeGivesAClass) {
  FormSet form_set = FormSetOf({Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a]}});
  form_set.form_class = 8;
  form_set.subclass = 3;
  const Bytes package = Compile(form_set).package;
  // The class comes first after the form set's own opcode.
  const size_t at = sizeof(EFI_HII_PACKAGE_HEADER) + Opcode(FirstOpcode(package)).length();
  ASSERT_TRUE(Opcode(ByteSpan(package).subspan(at)).Is(EFI_IFR_GUID_OP));

  Bytes other_guid = package;
  // One flipped bit is enough to make it a different GUID, while the opcode's length and place
  // stay as they were.
  other_guid[at + offsetof(IfrExtension, guid)] ^= 1;
  Bytes short_opcode = package;
  short_opcode.erase(short_opcode.begin() + at + sizeof(IfrExtension) - 1);
  // The opcode's length must shrink with its bytes, or the walk would land one byte into the next
  // opcode. The scope bit in the same byte is not touched by taking one off a length above zero.
  --short_opcode[at + 1];
  struct Case {
    const char* what;
    Bytes package;
    uint16_t form_class;
  };
  for (const auto& [what, bytes, form_class] :
       {Case{"as made", package, 8}, Case{"another GUID", other_guid, 0},
        Case{"one byte short", WithLengthInHeader(short_opcode), 0}}) {
    // The header must still be read in each case: a GUID opcode that does not match is passed over
    // and leaves the class at 0, without failing the package.
    const auto header = ReadFormSetHeader(bytes);
    ASSERT_OK(header) << what;
    EXPECT_EQ(header->identity.form_class, form_class) << what;
    // The subclass stays 3 even where the class is lost, so it does not depend on the opcode that
    // was altered.
    EXPECT_EQ(header->identity.subclass, 3) << what;
  }
}

TEST_F(Parser, DefaultsAreStoredAsTheirQuestionHoldsThem) {
  // Two bytes, low byte first: 5 becomes 05 00.
  const auto u16 = [](uint16_t value) { return ToBytes(AsBytes(value)); };
  AddDriver(FormSetOf({
      OneOf{
          .prompt = "Wide",
          .storage = kKnobs[&Knobs::wide],
          .options = {{"One", 1}, {"Five", 5}},
          .with = {Raw{DefaultOpcode(EFI_HII_DEFAULT_CLASS_STANDARD, EFI_IFR_TYPE_NUM_SIZE_8, {5})},
                   Raw{DefaultOpcode(0x20, EFI_IFR_TYPE_NUM_SIZE_16, u16(1))}}},
      OneOf{.prompt = "Plain", .storage = kKnobs[&Knobs::a], .options = {{"One", 1}}},
      Checkbox{.prompt = "Both", .storage = kKnobs[&Knobs::a], .standard = 1},
      String{.prompt = "Name", .storage = kKnobs[&Knobs::name], .standard = "abc"},
      OrderedList{.prompt = "Order",
                  .storage = kKnobs[&Knobs::order],
                  .options = {{"X", 1}, {"Y", 2}, {"Z", 3}},
                  .standard = {3, 1, 2}},
  }));
  OpenSetup();

  const ControlInfo& wide = Control(u"Wide");
  // The opcode carries a single byte 5, but the field is 16 bits wide, so the default is held as
  // 05 00 and can be copied into the variable as it is.
  EXPECT_EQ(wide.standard_default, u16(5));
  // The value of the opcode with id 0x20. It differs from the standard 5, so mixing up the two
  // would show.
  EXPECT_EQ(wide.manufacturing_default, u16(1));
  // Having options is not having a default: the first option is not taken in its place.
  EXPECT_THAT(Control(u"Plain").standard_default, IsEmpty());
  EXPECT_EQ(Control(u"Both").standard_default, Bytes{1});
  // The checkbox was given just a standard default, yet both fields read 1.
  EXPECT_EQ(Control(u"Both").manufacturing_default, Bytes{1});

  Bytes name = ToBytes(AsBytes(std::u16string_view(u"abc")));
  // The default fills the whole field: six bytes of text, then six zero bytes. Without the
  // padding, a longer old name would keep its tail.
  name.resize(sizeof(Knobs::name));
  EXPECT_EQ(Control(u"Name").standard_default, name);
  // Each one-byte value is widened to the two-byte element, in the order of the default and not of
  // the options.
  EXPECT_EQ(Control(u"Order").standard_default, (Bytes{3, 0, 1, 0, 2, 0}));
}

// A subtitle's scope holds the statements under it; their fields are theirs alone.
TEST_F(Parser, ASubtitleTakesNothingOfTheQuestionsUnderIt) {
  AddDriver(FormSetOf({Subtitle{"Group",
                                {Numeric{.prompt = "Inside",
                                         .storage = kKnobs[&Knobs::wide],
                                         .standard = 7,
                                         .flags = kInteractive | kReadOnly}}}}));
  OpenSetup();
  const ControlInfo& group = Control(u"Group");
  EXPECT_EQ(group.type, ControlType::kSubtitle);
  // If the nested question's opcodes were applied to the control around them, this would hold 07
  // 00 and both flags below would be set.
  EXPECT_THAT(group.standard_default, IsEmpty());
  EXPECT_FALSE(group.flags.Has(ControlFlag::kInteractive));
  EXPECT_FALSE(group.flags.Has(ControlFlag::kReadOnly));
  // Shows that the default reached the question, so the checks above do not pass merely because it
  // was dropped.
  EXPECT_EQ(Control(u"Inside").standard_default, (Bytes{7, 0}));
  EXPECT_TRUE(Control(u"Inside").flags.Has(ControlFlag::kInteractive));
}

TEST_F(Parser, AVarStoreNameIsCutToThirtyNineCharacters) {
  // Six characters over the limit, so a name left whole and one cut elsewhere both fail.
  const std::u16string name(45, u'N');
  const Store<Knobs> store{{.name = name, .guid = kKnobsGuid}};
  AddDriver(FormSetOf({Numeric{.prompt = "A", .storage = store[&Knobs::a]}}));
  OpenSetup();
  EXPECT_EQ(GetVariableInfo(Control(u"A").variable_index)->name, name.substr(0, 39));
}

TEST_F(Parser, RefsBuildTheTreeOfPages) {
  FormSet form_set = FormSetOf(
      {Ref{.prompt = "Deeper", .form = 2}, Ref{.prompt = "Fourth from first", .form = 4}});
  form_set.forms.push_back(Form{2,
                                "Second",
                                {Ref{.prompt = "Here", .form = 0}, Ref{.prompt = "Nowhere"},
                                 Ref{.prompt = "Third", .form = 3}}});
  form_set.forms.push_back(
      Form{3,
           "Third",
           {Ref{.prompt = "Back", .form = 1}, Ref{.prompt = "Fourth from third", .form = 4}}});
  form_set.forms.push_back(Form{4, "Fourth", {Label{"Last"}}});
  AddDriver(form_set);
  OpenSetup();

  // Page ids are found through a control known to be on each page, so the test does not rely on
  // how pages are numbered.
  const PageId first = Control(u"Deeper").page_id;
  const PageId second = Control(u"Here").page_id;
  const PageId third = Control(u"Back").page_id;
  EXPECT_EQ(Control(u"Deeper").destination_page_id, second);
  // A REF to form 0 leads back to the page it stands on.
  EXPECT_EQ(Control(u"Here").destination_page_id, second);
  EXPECT_EQ(Control(u"Third").destination_page_id, third);
  EXPECT_EQ(Control(u"Back").destination_page_id, first);
  EXPECT_EQ(GetPageInfo(second)->parent_page_id, first);
  EXPECT_EQ(GetPageInfo(third)->parent_page_id, second);
  // The last REF to a form makes its parent.
  EXPECT_EQ(GetPageInfo(Control(u"Last").page_id)->parent_page_id, third);
  // A REF back to the top makes no circle.
  EXPECT_NE(GetPageInfo(first)->parent_page_id, third);
}

TEST_F(Parser, ALockAtFormLevelHoldsForWhatFollowsIt) {
  // Three places for a lock are covered: none yet, inside one question's scope, and bare between
  // two questions.
  FormSet form_set =
      FormSetOf({Numeric{.prompt = "Before", .storage = kKnobs[&Knobs::a]},
                 Numeric{.prompt = "Own", .storage = kKnobs[&Knobs::a], .with = {Locked()}},
                 Locked(), Numeric{.prompt = "After", .storage = kKnobs[&Knobs::a]}});
  // A second form without a lock shows that the first form's lock ends with that form.
  form_set.forms.push_back(
      Form{2, "Second", {Numeric{.prompt = "Elsewhere", .storage = kKnobs[&Knobs::a]}}});
  AddDriver(form_set);
  OpenSetup();
  for (const auto& [prompt, locked] :
       {std::pair{u"Before", false}, {u"Own", true}, {u"After", true}, {u"Elsewhere", false}}) {
    EXPECT_EQ(Control(prompt).flags.Has(ControlFlag::kReadOnly), locked) << Narrow(prompt);
  }
}

TEST_F(Parser, AQuestionWithBothKindsOfCheckHasEachTwice) {
  AddDriver(FormSetOf({Numeric{.prompt = "Checked",
                               .storage = kKnobs[&Knobs::a],
                               .with = {InconsistentIf{Expression(This()) > 5, "Too much"},
                                        NoSubmitIf{Expression(This()) == 0, "Not yet"}}}}));
  OpenSetup();
  using enum ControlType;
  // The question comes first, then both checks in opcode order, then the same pair again. Code
  // that counts controls must allow for two opcodes making four entries.
  EXPECT_THAT(TypesOnPage(Control(u"Checked").page_id),
              ElementsAre(kNumeric, kInconsistentIf, kNoSubmitIf, kInconsistentIf, kNoSubmitIf));
}

TEST_F(Parser, AConditionAroundFormsOutlastsTheConditionsInsideIt) {
  struct Flag {
    uint8_t shown;
  };
  const Store<Flag> flag{{.name = u"Flag", .guid = kKnobsGuid}};
  FormSet form_set = FormSetOf({});
  // The gray-out closes after form 1 while the suppress-if is still open around form 2. Ending the
  // inner scope must not drop the outer condition.
  form_set.forms = {SuppressIf{
      flag[&Flag::shown] == 0,
      {GrayOutIf{flag[&Flag::shown] == 2,
                 {Form{1, "Page", {Numeric{.prompt = "Inner", .storage = flag[&Flag::shown]}}}}},
       Form{2, "Second", {Numeric{.prompt = "Outer", .storage = flag[&Flag::shown]}}}}}};
  AddDriver(form_set);
  OpenSetup();
  for (const auto prompt : {u"Inner", u"Outer"}) {
    // Holds for Inner too, although the gray-out is the condition nearest to it.
    EXPECT_TRUE(Opcode(Control(prompt).condition).Is(EFI_IFR_SUPPRESS_IF_OP)) << Narrow(prompt);
  }
}

TEST_F(Parser, EveryVariableFromTheThreeHundredthOnShowsTheLimit) {
  OpenSetup();
  const size_t before = Tables().variables.size();
  // Keeps the unsigned subtraction below from wrapping: with 289 variables at the start, 299 - 289
  // - 2 still leaves 8 extra stores.
  ASSERT_LT(before, 290U);
  const auto form_set_with = [&](size_t stores) {
    FormSet form_set = FormSetOf({Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a]}});
    for (size_t i = 0; i < stores; ++i) {
      // Static, so the names outlive each call, and a list, so they do not move as it grows. Its
      // size keeps rising from call to call, which gives the second form set names the first did
      // not use.
      static std::list<std::u16string> names;
      names.push_back(u"Extra" + Widen(std::to_string(names.size())));
      form_set.var_stores.push_back(
          {.name = names.back(), .guid = kKnobsGuid, .kind = StoreKind::kEfiVariable, .size = 1});
    }
    return form_set;
  };
  const auto limit_boxes = [] {
    return std::ranges::count_if(Boxes(), [](const std::u16string& box) {
      return box.find(u"Reached DOV Maximum supported variables") != std::u16string::npos;
    });
  };
  // Each form set also brings its Setup and Knobs.
  const size_t to_299 = 299 - before - 2;
  test::TestDriver& driver = AddDriver(form_set_with(to_299));
  OpenSetup();
  ASSERT_EQ(Tables().variables.size(), 299U);
  EXPECT_EQ(limit_boxes(), 0);

  // The first driver has to go, or its stores would be counted along with those of the second.
  RemoveDriver(driver);
  AddDriver(form_set_with(to_299 + 2));
  OpenSetup();
  // The total is now 301, so the 300th and the 301st variable show a box each.
  EXPECT_EQ(limit_boxes(), 2);
}

TEST_F(Parser, OnlyAPageOfMoreThan65533ControlsShowsTheLimit) {
  constexpr size_t kMostControls = 65533;
  const auto labels = [](size_t count) {
    Items items;
    items.reserve(count);
    for (size_t i = 0; i < count; ++i) items.push_back(Label{"Row"});
    return items;
  };
  // One form set is exactly at the limit and the other one past it, so a single box in total
  // proves where the edge is.
  AddDriver(FormSetOf(labels(kMostControls)));
  AddDriver(FormSetOf(labels(kMostControls + 1)));
  OpenSetup();
  // The text is compared whole, including the blank in front.
  EXPECT_EQ(
      std::ranges::count(Boxes(), u" Unrecoverable Error: Reached DOV Maximum supported Controls"),
      1);
}

// A package must be whole and every scope closed, or none of it is read.
TEST_F(Parser, APackageThatIsNotWellFormedIsRefused) {
  const Bytes good =
      Compile(FormSetOf({Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a]}})).package;
  // The untouched package must pass, so that each refusal below is owed to its one change.
  ASSERT_OK(ReadFormSetHeader(good));
  // Offset of the closing END, which is a bare two-byte header: the opcode at last, its length and
  // scope bit at last + 1.
  const size_t last = good.size() - sizeof(EFI_IFR_OP_HEADER);
  struct Case {
    const char* what;
    Bytes package;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"no END for the form set", WithLengthInHeader(Bytes(good.begin(), good.begin() + last))});
  Bytes zero = good;
  // A length of 0 would keep a walk over the opcodes on the same spot for ever.
  zero[last + 1] = 0;
  cases.push_back({"an opcode of length 0", zero});
  Bytes past_end = good;
  // Claims three bytes where two are left.
  past_end[last + 1] = 3;
  cases.push_back({"an opcode past the end", past_end});
  Bytes scoped_end = good;
  scoped_end[last + 1] |= EFI_IFR_OP_HEADER::kScope;
  cases.push_back({"an END that opens a scope", scoped_end});
  Bytes extra_end = good;
  // The header's length is brought up to date for this one, so the surplus END is the sole reason
  // to refuse it.
  extra_end.insert(extra_end.end(), {EFI_IFR_END_OP, 2});
  cases.push_back({"one END too many", WithLengthInHeader(extra_end)});
  Bytes long_header = good;
  long_header.push_back(0);
  cases.push_back({"a header longer than the opcodes", long_header});
  for (const Case& bad : cases) {
    EXPECT_EQ(ReadFormSetHeader(bad.package).status(), EFI_INVALID_PARAMETER) << bad.what;
  }

  AddDriver(FormSetOf({Numeric{.prompt = "Fine", .storage = kKnobs[&Knobs::a]}}));
  // Broken itself is a valid question and comes before the bad opcode, a text opcode of length 0.
  // It must still not appear, while the other driver's form set is unharmed.
  AddDriver(FormSetOf(
      {Numeric{.prompt = "Broken", .storage = kKnobs[&Knobs::a]}, Raw{{EFI_IFR_TEXT_OP, 0}}}));
  OpenSetup();
  EXPECT_TRUE(HasControl(u"Fine"));
  EXPECT_FALSE(HasControl(u"Broken"));
}

}  // namespace
}  // namespace vorn::engine
