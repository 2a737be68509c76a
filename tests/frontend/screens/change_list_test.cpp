// The change list against the values at setup entry, and the log that keeps it.
#include "frontend/screens/change_list.h"

#include <gmock/gmock.h>

#include "frontend/screens/save_dialog.h"
#include "platform/protocols/board_forms.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::frontend {
namespace {

using namespace tools::forms;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

struct [[gnu::packed]] Settings {
  uint8_t mode;
  uint8_t switch_on;
  int16_t offset;
  uint32_t mask;
  char16_t name[6];
  uint8_t hidden;
  uint8_t decoding;
};

constexpr uefi::VariableKey kSettingsKey{u"Settings", "5A0C7E31-94B2-4D6F-8E13-C2F07A6B9D45"_guid};
const Store<Settings> kSettings{
    {.name = kSettingsKey.name, .guid = kSettingsKey.vendor, .kind = StoreKind::kEfiVariable}};
// Another driver's, which it keeps itself.
const Store<Settings> kTheirs{{.name = u"Theirs", .guid = kSettingsKey.vendor}};

constexpr EFI_FORM_ID kListedForm = 10009;
constexpr EFI_FORM_ID kUnlistedForm = 10022;

class ChangeList : public test::EngineTest {
 protected:
  void Open() {
    const Items listed{
        OneOf{.prompt = "  Mode  ",
              .storage = kSettings[&Settings::mode],
              .options = {{"Auto", 0}, {"Manual", 1}},
              .standard = 0},
        Checkbox{.prompt = "Switch", .storage = kSettings[&Settings::switch_on]},
        Numeric{.prompt = "Offset",
                .storage = kSettings[&Settings::offset],
                .minimum = 0,
                .maximum = 0xFFFF,
                .display = Display::kSigned},
        Numeric{.prompt = "Mask", .storage = kSettings[&Settings::mask], .display = Display::kHex},
        String{.prompt = "Name", .storage = kSettings[&Settings::name]},
        // Options in colours of their own, as the toolkit draws them.
        OneOf{.prompt = "Above 4G Decoding",
              .storage = kSettings[&Settings::decoding],
              .options = {{"[:C 07 FFA5D6A7 FF223B2B Enabled", 0},
                          {"[:C 08 FFEF9A9A FF3F2426 Disabled", 1}}},
        // The same prompt and options again: one line for both.
        OneOf{.prompt = "Mode",
              .storage = kSettings[&Settings::mode],
              .options = {{"Auto", 0}, {"Manual", 1}}},
    };
    const Items unlisted{Checkbox{.prompt = "Hidden", .storage = kSettings[&Settings::hidden]}};
    AddBoardDriver(FormSet{
        .guid = kBoardFormSetGuid,
        .title = "Board",
        .forms = {Form{kListedForm, "Tuning", listed}, Form{kUnlistedForm, "Readouts", unlisted}}});
    OpenSetup();
    TakeSetupEntryValues();
  }

  static std::vector<std::u16string> Lines() { return BuildChangeList(SetupEntryValues()); }
};

TEST_F(ChangeList, ListsEachChangedSettingOnceWithItsShownValues) {
  Open();
  ASSERT_OK(Change(u"  Mode  ", 1));
  ASSERT_OK(Change(u"Switch", 1));
  ASSERT_OK(Change(u"Offset", 0xFFFE));
  ASSERT_OK(Change(u"Mask", 0xBEEF));
  ASSERT_OK(Change(u"Hidden", 1));
  EXPECT_THAT(Lines(), ElementsAre(u"Mode [Auto]->[Manual]", u"Switch [Disabled]->[Enabled]",
                                   u"Offset [0]->[-2]", u"Mask [0]->[beef]"));
}

TEST_F(ChangeList, ListsOtherDriversSettingsAndTaggedOptionsInPlainText) {
  AddDriver(FormSetOf({OneOf{.prompt = "IP Version",
                             .storage = kTheirs[&Settings::mode],
                             .options = {{"IPv4", 0}, {"IPv6", 1}}}}));
  Open();
  ASSERT_OK(Change(u"Above 4G Decoding", 1));
  ASSERT_OK(Change(u"IP Version", 1));
  EXPECT_THAT(Lines(), UnorderedElementsAre(u"Above 4G Decoding [Enabled]->[Disabled]",
                                            u"IP Version [IPv4]->[IPv6]"));
}

TEST_F(ChangeList, ASettingChangedBackGivesNoLine) {
  Open();
  ASSERT_OK(Change(u"Switch", 1));
  ASSERT_OK(Change(u"Switch", 0));
  EXPECT_THAT(Lines(), IsEmpty());
}

TEST_F(ChangeList, ARefusedSaveStaysWithNoFlagAndNoLogAndAnAcceptedOneLogsTheLines) {
  AddBoardDriver(FormSet{
      .guid = kBoardFormSetGuid,
      .title = "Board",
      .forms = {
          Form{kListedForm,
               "Tuning",
               {Numeric{.prompt = "Offset",
                        .storage = kSettings[&Settings::offset],
                        .maximum = 0xFF,
                        .with = {NoSubmitIf{kSettings[&Settings::offset] == 13, "Unlucky"}}}}}}});
  OpenSetup();
  TakeSetupEntryValues();
  ASSERT_OK(Change(u"Offset", 13));
  EXPECT_FALSE(SaveAndLogChanges(Lines()));
  EXPECT_FALSE(firmware.variables().Find(kBiosEventLog));
  EXPECT_FALSE(engine::Variables().changes_saved_flag);
  EXPECT_FALSE(engine::Variables().defaults_loaded_flag);

  ASSERT_OK(Change(u"Offset", 12));
  const std::vector<std::u16string> lines = Lines();
  ASSERT_THAT(lines, ElementsAre(u"Offset [0]->[12]"));
  EXPECT_TRUE(SaveAndLogChanges(lines));
  const auto* log = firmware.variables().Find(kBiosEventLog);
  ASSERT_TRUE(log);
  EXPECT_EQ(log->attributes, uefi::kPersistentRunTime);
  const std::vector<std::u16string> logged = ParseEventLog(log->data);
  ASSERT_THAT(logged, SizeIs(2));
  EXPECT_TRUE(logged[0].starts_with(u"[")) << Narrow(logged[0]);
  EXPECT_EQ(logged[1], lines[0]);
  EXPECT_TRUE(engine::Variables().changes_saved_flag);
}

TEST(FormatNumberText, UsesTheFullWidthAndSignsOnlyASignedDisplay) {
  struct Case {
    uint64_t value;
    size_t width;
    uint8_t display;
    std::u16string_view text;
  };
  const Case cases[] = {
      {0xFFFFFFFFFFFFFFFF, 8, EFI_IFR_DISPLAY_UINT_DEC, u"18446744073709551615"},
      {0xFFFFFFFFFFFFFFFF, 8, EFI_IFR_DISPLAY_INT_DEC, u"-1"},
      {0x8000000000000000, 8, EFI_IFR_DISPLAY_INT_DEC, u"-9223372036854775808"},
      {0x123456789ABCDEF0, 8, EFI_IFR_DISPLAY_UINT_HEX, u"123456789abcdef0"},
      {0xFF, 1, EFI_IFR_DISPLAY_INT_DEC, u"-1"},
      {0xFF, 1, EFI_IFR_DISPLAY_UINT_DEC, u"255"},
      {0x7F, 1, EFI_IFR_DISPLAY_INT_DEC, u"127"},
      {0xFFFF8000, 2, EFI_IFR_DISPLAY_INT_DEC, u"-32768"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumberText(c.value, c.width, c.display), c.text) << c.value << " " << c.width;
  }
}

TEST(EventLog, KeepsTheStampFirstAndReadsNoFurtherThanItsSize) {
  const EFI_TIME stamp{.Year = 2026, .Month = 12, .Day = 29, .Hour = 3, .Minute = 4, .Second = 5};
  const Bytes log = FormatEventLog(stamp, {u"A [0]->[1]", u"B [x]->[y]"});
  EXPECT_THAT(ParseEventLog(log),
              ElementsAre(u"[2026/12/29 03:04:05]", u"A [0]->[1]", u"B [x]->[y]"));
  // Without its last terminator, and with an odd byte at the end, the log still ends at its size.
  Bytes cut(log.begin(), log.end() - sizeof(char16_t));
  cut.push_back('Z');
  EXPECT_THAT(ParseEventLog(cut),
              ElementsAre(u"[2026/12/29 03:04:05]", u"A [0]->[1]", u"B [x]->[y]"));
  EXPECT_THAT(ParseEventLog({}), IsEmpty());
}

}  // namespace
}  // namespace vorn::frontend
