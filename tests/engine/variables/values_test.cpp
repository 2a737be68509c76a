// The cache, its defaults, and saving.
#include <gmock/gmock.h>

#include "engine/core/hooks.h"
#include "engine/flow/exit_actions.h"
#include "engine/flow/passwords.h"
#include "engine/flow/teardown.h"
#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/conditions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/defaults.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/saving.h"
#include "engine/variables/setup_values.h"
#include "platform/base/byte_writer.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/setup_events.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/engine/variables/fake_ports.h"
#include "tests/engine/variables/knobs.h"
#include "tools/forms/default_stores.h"
#include "tools/forms/engine_variables.h"

namespace vorn::engine {
namespace {

using namespace tools::forms;
using enum VariableIndex;
using testing::ElementsAre;
using testing::IsEmpty;

using test::Knobs;

constexpr uefi::VariableKey kKnobsKey{u"Knobs", "5A0C3E71-9B24-4D86-A1F7-E83D60B29C45"_guid};
const Store<Knobs> kKnobs{
    {.name = kKnobsKey.name, .guid = kKnobsKey.vendor, .kind = StoreKind::kEfiVariable}};
const Store<Knobs> kKept{{.name = u"Kept", .guid = kKnobsKey.vendor}};
const Store<PasswordVariable> kPasswordStore{EngineVariable(kPasswords)};
constexpr uint16_t kMarker = 0xFFFF;

uefi::VariableKey KeyOf(VariableIndex index) {
  return {GetVariableInfo(index)->name, GetVariableInfo(index)->guid};
}

Items KnobItems(const Store<Knobs>& store) {
  return {Numeric{.prompt = "A", .storage = store[&Knobs::a], .standard = 10, .manufacturing = 20},
          Numeric{.prompt = "B", .storage = store[&Knobs::b], .standard = 11},
          Numeric{.prompt = "C", .storage = store[&Knobs::c]}};
}

class Values : public test::EngineTest {
 protected:
  Values() { BindPort<LanguageListPort, test::FakeLanguages>(); }

  void Store(VariableIndex index, ByteSpan value) {
    firmware.variables().Put(KeyOf(index), value, GetVariableInfo(index)->attributes);
  }
  Bytes Stored(VariableIndex index) { return firmware.variables().Get(KeyOf(index)); }
  Bytes StoredKnobs() { return firmware.variables().Get(kKnobsKey); }

  void OpenKnobs(const Bytes& stored = {1, 2, 3, 4}) {
    if (!stored.empty()) firmware.variables().Put(kKnobsKey, stored);
    AddDriver(FormSetOf(KnobItems(kKnobs)));
    OpenSetup();
  }
  static VariableIndex KnobsIndex() { return Control(u"A").variable_index; }

  static Bytes PasswordsOf(std::u16string_view user, std::u16string_view administrator) {
    return ByteWriter()
        .Write(EncodePassword(user, PasswordVariable::kFieldSize))
        .Write(EncodePassword(administrator, PasswordVariable::kFieldSize))
        .Write(QuietBoot::kOff)
        .Take();
  }

  test::FakePrompts& prompts = BindPort<PromptPort, test::FakePrompts>();
  test::FakeLoadOptions& options = BindPort<LoadOptionsPort, test::FakeLoadOptions>();
};

TEST_F(Values, TheCacheReadsZerosAndGrowsBeyondAValue) {
  OpenKnobs();
  EXPECT_EQ(*GetVariableValueAs<uint32_t>(KnobsIndex(), 2), 0x0403);
  EXPECT_EQ(*GetVariableValueAs<uint32_t>(KnobsIndex(), 9), 0);
  EXPECT_OK(SetVariableValue(KnobsIndex(), 5, Bytes{7}));
  EXPECT_EQ(GetCachedVariable(KnobsIndex()), (Bytes{1, 2, 3, 4, 0, 7}));
  EXPECT_EQ(StoredKnobs(), (Bytes{1, 2, 3, 4}));

  EXPECT_EQ(GetVariableValueAs<uint16_t>(kTimeout).status(), EFI_INVALID_PARAMETER);
  Store(kTimeout, Bytes{5, 0});
  EXPECT_EQ(GetVariableByIndex(kTimeout), (Bytes{5, 0}));
  EXPECT_EQ(SetVariableValue(VariableIndex{9999}, 0, Bytes{1}), EFI_INVALID_PARAMETER);
}

TEST_F(Values, OnlyTheUsersChangesCountAsChanges) {
  static int hook_runs;
  hook_runs = 0;
  UseHookTable({{ValueChangedHook, {[] { ++hook_runs; }}}});
  OpenKnobs();
  EXPECT_OK(SetVariableValue(kDeleteBootOption, 0, Bytes{1, 0}));
  EXPECT_OK(SetVariableValueQuiet(KnobsIndex(), 0, Bytes{1}));
  EXPECT_FALSE(Variables().values_changed_flag);
  EXPECT_OK(Change(u"A", 9));
  EXPECT_TRUE(Variables().values_changed_flag);
  EXPECT_EQ(hook_runs, 1);
}

TEST_F(Values, TheLanguageIsAnIndexAndIsStoredAtOnce) {
  Store(kLanguage, AsBytes("de-DE"));
  OpenSetup();
  EXPECT_EQ(*GetVariableValueAs<uint16_t>(kLanguage), 0);
  EXPECT_OK(SetVariableValue(kLanguage, 0, Bytes{2, 0}));
  EXPECT_EQ(SetVariableValue(kLanguage, 0, Bytes{3, 0}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Stored(kLanguage), ToBytes(AsBytes("fr")));
  EXPECT_EQ(*GetVariableValueAs<uint16_t>(kLanguage), 2);

  LoadPreviousValues();
  EXPECT_EQ(Stored(kLanguage), ToBytes(AsBytes("de-DE")));
  EXPECT_OK(SetVariableValue(kLanguage, 0, Bytes{1, 0}));
  EXPECT_TRUE(SaveChanges());
  LoadPreviousValues();
  EXPECT_EQ(Stored(kLanguage), ToBytes(AsBytes("fr-FR")));
}

TEST_F(Values, DefaultsLayerStorageControlsAndStores) {
  const Bytes from_store{30};
  const NvarVariable variables[] = {{{u"Knobs", kKnobsKey.vendor}, from_store}};
  firmware.variables().Put(kStdDefaultsVariable, MakeNvarImage(variables));
  firmware.variables().Put(kDefaultBootOrderVariable, Bytes{2, 0, 1, 0});
  Store(kBootOrder, Bytes{1, 0, 2, 0});
  OpenKnobs();

  EXPECT_THAT(ToBytes(Variables().std_defaults_cache[KnobsIndex()]), ElementsAre(30, 11, 3, 4));
  EXPECT_THAT(ToBytes(Variables().mfg_defaults_cache[KnobsIndex()]), ElementsAre(20, 11, 3, 4));
  EXPECT_THAT(ToBytes(Variables().std_defaults_cache[kBootOrder]), ElementsAre(2, 0, 1, 0));
  EXPECT_TRUE(Variables().mfg_defaults_cache[kBootOrder].empty());
  EXPECT_THAT(GetCachedVariable(KnobsIndex()), ElementsAre(1, 2, 3, 4));

  LoadOptimizedDefaults();
  EXPECT_THAT(GetCachedVariable(KnobsIndex()), ElementsAre(30, 11, 3, 4));
  EXPECT_TRUE(SaveChanges());
  EXPECT_THAT(StoredKnobs(), ElementsAre(30, 11, 3, 4));
  EXPECT_THAT(Stored(*FindDefaultsLoadedVariable()), ElementsAre(1, 0));
}

TEST_F(Values, AVariableThatIsNotStoredStartsFromItsDefaults) {
  OpenKnobs({});
  EXPECT_EQ(Value(u"B"), 11);
  EXPECT_OK(Change(u"B", 1));
  LoadPreviousValues();
  EXPECT_EQ(Value(u"B"), 11);
}

TEST_F(Values, ADefaultOrderMayBeLongerThanTheCachedOne) {
  firmware.variables().Put(kDefaultBootOrderVariable, Bytes{3, 0, 2, 0, 1, 0});
  Store(kBootOrder, Bytes{1, 0});
  AddBoardDriver(FormSetOf({Numeric{.prompt = "First", .storage = FirstWordOf(kBootOrder)}}));
  OpenSetup();
  LoadOptimizedDefaults();
  EXPECT_THAT(GetCachedVariable(kBootOrder), ElementsAre(3, 0, 2, 0, 1, 0));
}

TEST_F(Values, NoKindOfDefaultsChangesAPassword) {
  AddBoardDriver(FormSetOf(
      {Password{.prompt = "User", .storage = kPasswordStore[&PasswordVariable::user]},
       Checkbox{.prompt = "Logo", .storage = kPasswordStore[&PasswordVariable::quiet_boot]}}));
  Bytes factory(sizeof(PasswordVariable), 1);
  const NvarVariable variables[] = {
      {{GetVariableInfo(kPasswords)->name, GetVariableInfo(kPasswords)->guid}, factory}};
  firmware.variables().Put(kStdDefaultsVariable, MakeNvarImage(variables));
  Store(kPasswords, PasswordsOf(u"old", u""));
  OpenSetup();
  EXPECT_OK(SaveUserDefaults());

  EXPECT_OK(WriteVariableByIndex(kPasswords, PasswordsOf(u"new", u"")));
  LoadOptimizedDefaults();
  EXPECT_EQ(Value(u"Logo"), 1);
  EXPECT_TRUE(CheckPasswordMatch(Control(u"User"), u"NeW"));
  RestoreUserDefaults();
  EXPECT_EQ(GetCachedVariable(kPasswords), PasswordsOf(u"new", u""));
  EXPECT_FALSE(CheckPasswordMatch(Control(u"User"), u"old"));
}

// The controls' defaults over the stored values, where a driver keeps the variable; a variable of
// NVRAM keeps what is stored.
TEST_F(Values, ControlDefaultsFillOnlyTheVariablesThatDriversKeep) {
  auto& kept = AddDriver(FormSetOf(
      {Numeric{.prompt = "D", .storage = kKept[&Knobs::a], .standard = 10, .manufacturing = 20}}));
  kept.buffers[u"Kept"] = {5, 6, 7, 8};
  OpenKnobs();
  const VariableIndex kept_index = Control(u"D").variable_index;
  for (const auto& [set, a] :
       {std::pair{DefaultSet::kStandard, 10}, std::pair{DefaultSet::kManufacturing, 20}}) {
    const VariableCache defaults = FillDefaultsFromControls(set);
    EXPECT_THAT(defaults[kept_index], ElementsAre(a, 6, 7, 8));
    EXPECT_THAT(defaults[KnobsIndex()], ElementsAre(1, 2, 3, 4));
  }
}

TEST_F(Values, UserDefaultsFindAVariableThatHasMoved) {
  firmware.variables().Put(kKnobsKey, Bytes{1, 2, 3, 4});
  auto& earlier = AddDriver(FormSetOf({Numeric{.prompt = "X", .storage = kKept[&Knobs::a]}}));
  OpenKnobs();
  const VariableIndex first_index = KnobsIndex();
  EXPECT_OK(Change(u"B", 77));
  EXPECT_OK(SaveUserDefaults());

  TeardownSetup();
  RemoveDriver(earlier);
  OpenSetup();
  ASSERT_NE(KnobsIndex(), first_index);
  RestoreUserDefaults();
  EXPECT_EQ(Value(u"B"), 77);
  EXPECT_TRUE(Variables().defaults_loaded_flag);

  // The last entry is cut short, and the count promises more still.
  Bytes image = GetCachedVariable(kUserDefaultsImage);
  image.pop_back();
  image[1] = 0xFF;
  Variables().cache.Replace(kUserDefaultsImage, image);
  EXPECT_OK(Change(u"B", 5));
  RestoreUserDefaults();
  EXPECT_EQ(Value(u"B"), 5);
}

TEST_F(Values, ATrueNoSubmitIfWritesAndSignalsNothing) {
  AddDriver(FormSetOf({Numeric{.prompt = "A",
                               .storage = kKnobs[&Knobs::a],
                               .with = {NoSubmitIf{kKnobs[&Knobs::a] == 13, "Unlucky"}}}}));
  OpenSetup();
  EXPECT_OK(Change(u"A", 13));
  firmware.variables().write_log.clear();
  EXPECT_FALSE(SaveAndReset());
  EXPECT_THAT(Boxes(), ElementsAre(u"Submit error: Unlucky"));
  EXPECT_THAT(firmware.variables().write_log, IsEmpty());
  EXPECT_EQ(TimesSignalled(kSaveChangesEventGuid) + TimesSignalled(kDriverOrderSavedEventGuid), 0);
  EXPECT_FALSE(Variables().defaults_loaded_flag);
}

// The user can neither see nor mend a hidden question's check, nor change a greyed one to mend
// its inconsistency: those hold nothing up. A greyed question's own NO_SUBMIT_IF still does.
TEST_F(Values, AChecksQuestionOutOfReachHoldsUpNeitherTheSaveNorThePage) {
  const auto checked = [](const char* prompt, Field value) {
    const std::string name = prompt;
    return Numeric{.prompt = prompt,
                   .storage = value,
                   .with = {NoSubmitIf{value == 13, name + " unlucky"},
                            InconsistentIf{value == 13, name + " inconsistent"}}};
  };
  AddDriver(FormSetOf({SuppressIf{true, {checked("A", kKnobs[&Knobs::a])}},
                       GrayOutIf{true, {checked("B", kKnobs[&Knobs::b])}},
                       checked("C", kKnobs[&Knobs::c])}));
  OpenSetup();
  const PageInfo& page = *GetPageInfo(Control(u"A").page_id);
  const struct {
    const char16_t* prompt;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {u"A", {}},
      {u"B", {u"Submit error: B unlucky"}},
      {u"C", {u"Submit error: C unlucky", u"Inconsistency error: C inconsistent"}},
  };
  for (const auto& [prompt, boxes] : cases) {
    Boxes().clear();
    EXPECT_OK(SetVariableValue(KnobsIndex(), GetQuestionOffset(Control(prompt)), Bytes{13}));
    EXPECT_EQ(SaveSetupVariables(), boxes.empty() ? EFI_SUCCESS : kSaveRefused) << Narrow(prompt);
    EXPECT_EQ(CheckInconsistentIf(page), boxes.size() == 2) << Narrow(prompt);
    EXPECT_EQ(Boxes(), boxes) << Narrow(prompt);
    EXPECT_OK(SetVariableValue(KnobsIndex(), GetQuestionOffset(Control(prompt)), Bytes{0}));
  }
}

TEST_F(Values, AFullStoreIsReportedAndKeepsTheEdits) {
  auto& driver = AddDriver(FormSetOf({Numeric{.prompt = "X", .storage = kKept[&Knobs::a]}}));
  OpenKnobs();
  firmware.variables().on_write = [](const auto&) { return EFI_OUT_OF_RESOURCES; };
  driver.route_status = EFI_NOT_FOUND;
  EXPECT_TRUE(SaveChanges()) << "nothing was changed, so nothing is lost";

  EXPECT_OK(Change(u"A", 50));
  EXPECT_OK(Change(u"X", 60));
  driver.route_status = EFI_SUCCESS;
  EXPECT_FALSE(SaveChanges());
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes()[0].starts_with(u"ERROR: Some settings could not be saved"));
  EXPECT_EQ(Value(u"A"), 50);
  EXPECT_EQ(driver.buffers[u"Kept"][0], 60);

  firmware.variables().on_write = nullptr;
  EXPECT_TRUE(SaveChanges());
  EXPECT_EQ(StoredKnobs()[0], 50);
}

// A driver without a store of its own answers for none of its values and refuses every save:
// setup leaves without a word while nothing was changed, and says so once something was.
TEST_F(Values, ADriverThatKeepsNothingRefusesOnlyTheSavesThatLoseAnEdit) {
  const VarStore pairs{.guid = kKnobsKey.vendor, .kind = StoreKind::kNameValue};
  auto& driver =
      AddDriver(FormSetOf({Numeric{.prompt = "N", .storage = pairs.Named<uint16_t>("Speed")}}));
  driver.route_status = EFI_UNSUPPORTED;
  OpenKnobs();
  EXPECT_TRUE(SaveChanges()) << "nothing was changed, so nothing is lost";
  EXPECT_THAT(Boxes(), IsEmpty());

  EXPECT_OK(Change(u"N", 7));
  EXPECT_FALSE(SaveChanges());
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes()[0].starts_with(u"ERROR: Some settings could not be saved"));
  EXPECT_EQ(Value(u"N"), 7);
}

TEST_F(Values, DriversGetTheirVariablesAsConfigurationStrings) {
  const VarStore pairs{.guid = kKnobsKey.vendor, .kind = StoreKind::kNameValue};
  const VarStore undi{u"UndiNVData", "A31ABB16-C627-475B-988E-7EE0776740F3"_guid, {}, 1};
  auto& driver = AddDriver(FormSetOf({
      Numeric{.prompt = "B", .storage = kKept[&Knobs::b]},
      Numeric{.prompt = "N", .storage = pairs.Named<uint16_t>("Speed")},
      Numeric{.prompt = "U", .storage = undi.At<uint8_t>(0)},
  }));
  driver.buffers[u"Kept"] = {1, 2, 3, 4};
  driver.named_values[u"Speed"] = u"0005";
  OpenSetup();
  EXPECT_EQ(Value(u"N"), 5);
  EXPECT_OK(Change(u"B", 0xAB));
  EXPECT_OK(Change(u"N", 0x1F0));
  EXPECT_OK(Change(u"U", 1));
  EXPECT_OK(SaveSetupVariables());

  std::vector<std::string> routed;
  for (const auto& text : driver.routed) routed.push_back(Narrow(text));
  EXPECT_THAT(routed, ElementsAre(testing::EndsWith("&OFFSET=0&WIDTH=4&VALUE=0403AB01"),
                                  testing::EndsWith("7fff0400&Speed=01F0&")));
}

// Some drivers act on every submission of their form, so a driver is handed only bytes that
// changed since they were read: after a save, a reload, its own page submit and a discard it has
// what the cache has, and after loading defaults it has not.
TEST_F(Values, ADriverIsHandedOnlyAConfigurationThatChangedSinceItWasRead) {
  struct [[gnu::packed]] Wide {
    uint8_t head[0x1C];
    uint8_t last;
  };
  const tools::forms::Store<Wide> wide{{.name = u"Wide", .guid = kKnobsKey.vendor}};
  auto& driver = AddDriver(FormSetOf({
      Numeric{.prompt = "X", .storage = wide[&Wide::last], .standard = 10},
      Numeric{.prompt = "Y", .storage = kKept[&Knobs::a]},
  }));
  driver.buffers[u"Wide"] = Bytes(sizeof(Wide), 0);
  driver.buffers[u"Kept"] = {1, 2, 3, 4};
  OpenSetup();
  const auto saved = [&driver] {
    driver.routed.clear();
    EXPECT_OK(SaveSetupVariables());
    std::vector<std::string> routed;
    for (const auto& text : driver.routed) routed.push_back(Narrow(text));
    return routed;
  };
  const auto wide_value = [](const std::string& last) {
    return testing::EndsWith("&OFFSET=0&WIDTH=1D&VALUE=" + last + std::string(2 * 0x1C, '0'));
  };

  EXPECT_THAT(saved(), IsEmpty());
  EXPECT_OK(Change(u"X", 0x5A));
  EXPECT_THAT(saved(), ElementsAre(wide_value("5A")));
  EXPECT_THAT(saved(), IsEmpty()) << "the driver has it now";

  driver.buffers[u"Kept"][0] = 9;
  EXPECT_OK(ReloadControlValue(Control(u"Y")));
  EXPECT_THAT(saved(), IsEmpty());
  EXPECT_OK(Change(u"Y", 7));
  EXPECT_OK(SubmitPageValues(Control(u"Y").page_id));
  EXPECT_THAT(saved(), IsEmpty());
  EXPECT_OK(Change(u"Y", 8));
  EXPECT_TRUE(LoadPreviousValues());
  EXPECT_THAT(saved(), IsEmpty());
  EXPECT_EQ(driver.buffers[u"Kept"][0], 7);

  LoadOptimizedDefaults();
  EXPECT_THAT(saved(), testing::Contains(wide_value("0A")));
}

TEST_F(Values, LeavingWithoutSavingKeepsOnlyASavedReset) {
  OpenKnobs();
  prompts.agrees = false;
  LoadOptimizedDefaults(&prompts::kLoadOptimizedDefaults);
  EXPECT_FALSE(ExitWithoutSaving());
  EXPECT_EQ(Value(u"A"), 1);
  EXPECT_THAT(prompts.asked, ElementsAre(u"Load Optimized Defaults?", u"Quit without saving?"));

  prompts.agrees = true;
  LoadOptimizedDefaults();
  EXPECT_TRUE(ExitWithoutSaving());
  EXPECT_EQ(Value(u"A"), 1);
  EXPECT_FALSE(Variables().defaults_loaded_flag);

  EXPECT_TRUE(SaveAndReset());
  EXPECT_TRUE(ExitWithoutSaving());
  EXPECT_TRUE(Variables().defaults_loaded_flag);
}

TEST_F(Values, AShortPasswordVariableIsStoredWhole) {
  Store(kPasswords, Bytes{7});
  EXPECT_OK(PrepareSetupRun());
  Bytes expected(sizeof(PasswordVariable));
  expected[0] = 7;
  EXPECT_EQ(Stored(kPasswords), expected);
}

TEST_F(Values, EachGateAsksForItsOwnPasswordOnce) {
  const struct {
    std::u16string_view user;
    std::u16string_view administrator;
    bool asked_at_post;
    size_t prompts;
    AccessLevel level;
  } cases[] = {{u"", u"", false, 0, AccessLevel::kAdministrator},
               {u"", u"root", false, 1, AccessLevel::kUser},
               {u"guest", u"", true, 1, AccessLevel::kUser},
               {u"guest", u"root", true, 1, AccessLevel::kUser}};
  prompts.earned = AccessLevel::kUser;
  for (const auto& given : cases) {
    Flow().GrantAccess(AccessLevel::kNone);
    prompts.asked.clear();
    Store(kPasswords, PasswordsOf(given.user, given.administrator));
    EXPECT_EQ(PromptPostPassword(), given.asked_at_post);
    CheckSetupPassword();
    EXPECT_EQ(prompts.asked.size(), given.prompts);
    EXPECT_EQ(Flow().access_level(), given.level);
  }

  prompts.earned = AccessLevel::kNone;
  Flow().GrantAccess(AccessLevel::kNone);
  firmware.processor().hang_limit = std::chrono::seconds(2);
  EXPECT_THROW(CheckSetupPassword(), test::MachineHung);
}

TEST_F(Values, APasswordIsUpperCasedAndScrambled) {
  EXPECT_THAT(EncodePassword(u"a", 4), ElementsAre('A' ^ 0x34, 0x12, 0x68, 0x24));
  EXPECT_THAT(EncodePassword(u"", 4), ElementsAre(0, 0, 0, 0));
}

class Orders : public Values {
 protected:
  static uefi::VariableName Option(uint16_t number) {
    return {WideSPrint(u"Boot%04X", number), EFI_GLOBAL_VARIABLE};
  }
  void AddOption(ListedOption option) {
    options.boot.push_back(option);
    const uint8_t attributes = option.active | option.hidden << 3;
    firmware.variables().Put(Option(option.number), Bytes{attributes, 0, 0, 0, 0xEE});
  }
  uint8_t Attributes(uint16_t number) { return firmware.variables().Get(Option(number))[0]; }

  OptionOrder SaveOrder(const OptionOrder& cached) {
    Variables().cache.Replace(kBootOrder, ToBytes(AsBytes(cached)));
    EXPECT_OK(SaveSetupVariables());
    return ParseOptionOrder(Stored(kBootOrder));
  }
};

TEST_F(Orders, AMarkerIsStoredAsAnInactiveOption) {
  for (const uint16_t number : {1, 2, 3}) AddOption({number, true});
  OpenSetup();
  EXPECT_THAT(SaveOrder({3, 1, kMarker}), ElementsAre(3, 1, 2));
  EXPECT_THAT(firmware.variables().Get(Option(2)), ElementsAre(0, 0, 0, 0, 0xEE));
  EXPECT_EQ(Attributes(1) + Attributes(3), 2);
  EXPECT_EQ(TimesSignalled(kBootOrderChangeEventGuid), 1);

  LoadPreviousValues();
  EXPECT_THAT(ParseOptionOrder(GetCachedVariable(kBootOrder)), ElementsAre(3, 1, kMarker));
  EXPECT_OK(SaveSetupVariables());
  EXPECT_EQ(TimesSignalled(kBootOrderChangeEventGuid), 1);
}

TEST_F(Orders, OnlyRealNumbersAreStoredAndNoOptionIsLost) {
  AddOption({1, true});
  AddOption({2, true});
  AddOption({4, false, true});
  OpenSetup();
  EXPECT_THAT(SaveOrder({}), IsEmpty());
  EXPECT_EQ(Attributes(1), 1);
  EXPECT_THAT(SaveOrder({9, 2, 2, kMarker, kMarker, 1}), ElementsAre(2, 1, 4));
  EXPECT_THAT(SaveOrder({2}), ElementsAre(2, 1, 4));
  EXPECT_EQ(Attributes(1), 0);
  EXPECT_EQ(Attributes(4), 8);
}

TEST_F(Orders, LegacyGroupsFollowTheBootOrderAndKeepDisabledDevices) {
  using Groups = std::vector<LegacyOrderGroup>;
  const uefi::DevicePath disk = test::SataDevicePath(1);
  options.bbs_devices = {nullptr, firmware.handles().AddDevicePath(disk), nullptr};
  AddOption({1, true, false, ListedLegacyGroup{0, {0, 1}}});
  AddOption({2, true, false, ListedLegacyGroup{10, {2}}});
  Store(kLegacyDevOrder, BuildLegacyDevOrder(Groups{{2, {0, 0xFF01}}, {3, {2}}}));
  OpenSetup();

  SaveOrder({2, 1});
  EXPECT_EQ(ParseLegacyDevOrder(Stored(kLegacyDevOrder)), (Groups{{3, {2}}, {2, {0, 0xFF01}}}));
  EXPECT_EQ(ParseLegacyDevOrder(GetCachedVariable(kLegacyDevOrder)),
            (Groups{{3, {2}}, {2, {0, kMarker}}}));
  EXPECT_EQ(options.boot[0].legacy_group->offset, 8);
  EXPECT_EQ(firmware.variables().Get(kDisabledDevsVariable), ToBytes(disk.bytes()));
}

TEST_F(Orders, DefaultLegacyGroupsTellUsbDrivesFromDisks) {
  using Groups = std::vector<LegacyOrderGroup>;
  const EFI_HANDLE usb = firmware.handles().AddDevicePath(test::UsbDevicePath(1));
  options.bbs_devices = {nullptr, nullptr, usb};
  Store(kLegacyDevOrder, BuildLegacyDevOrder(Groups{{2, {2}}, {2, {1, 0}}}));
  const auto arranged =
      ArrangeDefaultLegacyDevOrder(BuildLegacyDevOrder(Groups{{2, {0, 1}}, {2, {2}}}));
  EXPECT_EQ(ParseLegacyDevOrder(*arranged), (Groups{{2, {2}}, {2, {0, 1}}}));
  EXPECT_FALSE(ArrangeDefaultLegacyDevOrder(BuildLegacyDevOrder(Groups{{2, {0}}})));
}

}  // namespace
}  // namespace vorn::engine
