// What each answer of the exit boxes does to the values, to storage and to the way out.
#include <gmock/gmock.h>

#include "engine/strings/hii_strings.h"
#include "frontend/screens/graphical_setup.h"
#include "frontend/screens/setup_exit.h"
#include "platform/base/byte_reader.h"
#include "tests/engine/support/engine_fixture.h"
#include "toolkit/core/application.h"

namespace vorn::frontend {
namespace {

using namespace tools::forms;

struct [[gnu::packed]] Settings {
  uint8_t mode;
  int16_t offset;
};

constexpr uefi::VariableKey kSettingsKey{u"Settings", "3E5B9C21-7A40-4F8D-9B62-1C0D4E7F8A93"_guid};
const Store<Settings> kSettings{
    {.name = kSettingsKey.name, .guid = kSettingsKey.vendor, .kind = StoreKind::kEfiVariable}};
constexpr int16_t kRefused = 13;  // The form's check refuses to store it.
constexpr int16_t kAccepted = 12;

class ExitActions : public test::EngineTest {
 protected:
  void Open() {
    AddBoardDriver(FormSet{
        .guid = kBoardFormSetGuid,
        .title = "Board",
        .forms = {Form{10009,
                       "Tuning",
                       {Numeric{.prompt = "Offset",
                                .storage = kSettings[&Settings::offset],
                                .maximum = 0xFF,
                                .with = {NoSubmitIf{kSettings[&Settings::offset] == kRefused,
                                                    "Unlucky"}}}}}}});
    firmware.variables().Put(kSettingsKey, AsBytes(Settings{}));
    OpenSetup();
  }

  int16_t StoredOffset() {
    const auto* stored = firmware.variables().Find(kSettingsKey);
    if (!stored) return 0;
    return ByteReader(stored->data).ReadAt<int16_t>(offsetof(Settings, offset)).ValueOr(0);
  }

  static bool Leaving() { return toolkit::App().IsQuitting(); }
  static bool Resets() { return engine::Variables().defaults_loaded_flag; }
  static bool SavedSinceEntry() { return engine::Variables().changes_saved_flag; }
};

struct Outcome {
  ExitAction action;
  int16_t offset;  // Set before the answer.
  int16_t stored;
  bool leaves;
  bool resets;
  bool saved_since_entry;
};

class EachAnswer : public ExitActions, public testing::WithParamInterface<Outcome> {};

// A save that the form's check refuses keeps setup open, sets no flag and stores nothing.
TEST_P(EachAnswer, StoresLeavesAndResetsAsTheActionSays) {
  const Outcome& want = GetParam();
  Open();
  ASSERT_OK(Change(u"Offset", static_cast<uint16_t>(want.offset)));
  RunConfirmedAction(want.action);
  EXPECT_EQ(StoredOffset(), want.stored);
  EXPECT_EQ(Leaving(), want.leaves);
  EXPECT_EQ(Resets(), want.resets);
  EXPECT_EQ(SavedSinceEntry(), want.saved_since_entry);
}

using enum ExitAction;
INSTANTIATE_TEST_SUITE_P(
    Actions, EachAnswer,
    testing::Values(Outcome{kSaveAndExit, kAccepted, kAccepted, true, false, false},
                    Outcome{kSaveAndExit, kRefused, 0, false, false, false},
                    Outcome{kSaveAndReset, kAccepted, kAccepted, true, true, false},
                    Outcome{kSaveAndReset, kRefused, 0, false, false, false},
                    Outcome{kSaveValues, kAccepted, kAccepted, false, false, true},
                    Outcome{kSaveValues, kRefused, 0, false, false, false},
                    Outcome{kSaveUserDefaults, kAccepted, 0, false, false, true},
                    Outcome{kExitWithoutSaving, kAccepted, 0, true, false, false},
                    Outcome{kResetWithoutSaving, kAccepted, 0, true, true, false},
                    Outcome{kLoadPreviousValues, kAccepted, 0, false, false, false}));

// Loaded defaults ask for a reset at the end; leaving without saving takes that back, unless they
// were saved meanwhile.
class DefaultsThenExit : public ExitActions, public testing::WithParamInterface<bool> {};

TEST_P(DefaultsThenExit, ResetsOnlyWhenTheDefaultsWereSaved) {
  const bool saved = GetParam();
  Open();
  RunConfirmedAction(ExitAction::kLoadOptimizedDefaults);
  ASSERT_TRUE(Resets());
  if (saved) RunConfirmedAction(ExitAction::kSaveValues);
  RunConfirmedAction(ExitAction::kExitWithoutSaving);
  EXPECT_TRUE(Leaving());
  EXPECT_EQ(Resets(), saved);
  EXPECT_FALSE(SavedSinceEntry());
}

INSTANTIATE_TEST_SUITE_P(SavedOrNot, DefaultsThenExit, testing::Bool());

TEST_F(ExitActions, NoAndDiscardingPutTheValuesBack) {
  Open();
  ASSERT_OK(Change(u"Offset", kAccepted));
  CancelConfirmedAction(ExitAction::kSaveAndExit);
  EXPECT_EQ(Value(u"Offset"), kAccepted);
  EXPECT_FALSE(Leaving());
  RunConfirmedAction(ExitAction::kLoadPreviousValues);
  EXPECT_EQ(Value(u"Offset"), 0);
  EXPECT_EQ(StoredOffset(), 0);
}

// Esc's way out discards, as Exit Without Saving does, and puts back the language of the entry,
// but stays in setup.
TEST_F(ExitActions, LeavingToTheFrontPageDiscardsAndPutsTheEntryLanguageBack) {
  Open();
  RememberSetupLanguage();
  const std::string entry_language = engine::CurrentLanguageCode();
  engine::SetCurrentLanguageCode("fr-FR");
  ASSERT_OK(Change(u"Offset", kAccepted));
  RunConfirmedAction(ExitAction::kLeaveToFrontPage);
  EXPECT_EQ(engine::CurrentLanguageCode(), entry_language);
  EXPECT_EQ(Value(u"Offset"), 0);
  EXPECT_FALSE(Leaving());
}

// Every id of the table is one that the answers know, and an unknown one does nothing.
TEST_F(ExitActions, TheTableHasEachActionOnceAndAnUnknownIdDoesNothing) {
  std::vector<ExitAction> ids;
  for (const ExitActionEntry& entry : ExitActionTable()) {
    EXPECT_TRUE(entry.handler);
    ids.push_back(entry.id);
  }
  EXPECT_THAT(ids, testing::UnorderedElementsAre(
                       kOpenFlashUtility, kSaveAndExit, kExitWithoutSaving, kSaveAndReset,
                       kResetWithoutSaving, kSaveValues, kLoadPreviousValues,
                       kLoadOptimizedDefaults, kSaveUserDefaults, kRestoreUserDefaults));
  Open();
  RunExitAction(uint16_t{0x55});
  EXPECT_FALSE(Leaving());
}

}  // namespace
}  // namespace vorn::frontend
