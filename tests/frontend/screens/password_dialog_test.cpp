// The password dialog of the board's main page: what Ok does with the entries, and the dialog as a
// user meets it.
#include "frontend/screens/password_dialog.h"

#include <gmock/gmock.h>

#include "engine/flow/exit_actions.h"
#include "engine/flow/passwords.h"
#include "engine/forms/questions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/control_rows.h"
#include "frontend/menu/engine_item.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/menu/refresh.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/setup_pages.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/hdd_password.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/protocol.h"
#include "post/security/drive_security.h"
#include "post/security/password_store.h"
#include "tests/engine/support/test_driver.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/core/application.h"

namespace vorn::test {
namespace {

using frontend::PasswordCheck;
using frontend::PasswordEntries;

constexpr size_t kAdministratorOffset = offsetof(PasswordVariable, administrator);

SecretBytes StoredPassword(size_t offset) {
  SecretBytes stored(PasswordVariable::kFieldSize);
  EXPECT_OK(engine::GetVariableValue(VariableIndex::kPasswords, offset, stored));
  return stored;
}

PasswordEntries Entries(std::u16string_view current, std::u16string_view new_text,
                        std::u16string_view confirmation) {
  return {SecretText(current), SecretText(new_text), SecretText(confirmation)};
}

class PasswordDialog : public SetupOnBoard {
 protected:
  // The PASSWORD question stored at that place.
  static frontend::ControlPtr PasswordQuestion(VariableIndex variable, size_t offset) {
    for (frontend::ControlPtr& control : engine::LiveControls()) {
      if (control->type == ControlType::kPassword && control->variable_index == variable &&
          engine::GetQuestionOffset(*control) == offset)
        return control;
    }
    return nullptr;
  }
  static frontend::ControlPtr AdministratorQuestion() {
    return PasswordQuestion(VariableIndex::kPasswords, kAdministratorOffset);
  }
  static frontend::ControlPtr DriveUserQuestion() {
    return PasswordQuestion(VariableIndex::kDriveSecurity, kUserPasswordQuestionOffset);
  }

  static uint16_t DriveStatus() {
    auto* drive = uefi::Locate<HddPasswordProtocol>();
    uint16_t status = 0;
    EXPECT_OK(drive->ReturnSecurityStatus(drive, &status));
    return status;
  }

  // Setup on its main tab, with the focus on the administrator's password row.
  void FocusAdministratorRow() {
    EnterSetup();
    frontend::SelectMenuTab(board_form::kMain);
    Settle();
    for (int step = 0; step < 40; ++step) {
      const frontend::ControlPtr control = FocusedControl();
      if (control && control->type == ControlType::kPassword &&
          engine::GetQuestionOffset(*control) == kAdministratorOffset)
        return;
      Press(ScanKey(SCAN_DOWN));
    }
    FAIL() << "no administrator password row";
  }

  static bool DialogIsShown() {
    return frontend::Menus().shown_tree != frontend::AdvancedModeTree();
  }

  void Type(std::u16string_view text) {
    firmware.keyboard().Type(text);
    Settle();
  }

  // The text as UCS-2 or ASCII in the pool, the HII database or a variable. Pick texts that no
  // font or string of the board holds.
  bool LeftAnywhere(std::string_view text) {
    const std::u16string wide(text.begin(), text.end());
    const ByteSpan forms[] = {AsBytes(std::u16string_view(wide)), AsBytes(text)};
    if (firmware.hii().Contains(wide)) return true;
    for (const ByteSpan form : forms) {
      if (firmware.pool().Contains(form)) return true;
      for (const auto& variable : firmware.variables().all())
        if (!std::ranges::search(variable.data, form).empty()) return true;
    }
    return false;
  }
};

TEST_F(PasswordDialog, OkChecksTheEntriesAgainstTheQuestionAndTheStoredPassword) {
  EnterSetup();
  const frontend::ControlPtr question = AdministratorQuestion();
  ASSERT_TRUE(question);
  const auto check = [&](PasswordEntries entries) {
    return frontend::ValidatePasswordDialog(*question, std::move(entries));
  };

  // Nothing installed: no current password may be asked, and the new one must fit and agree.
  EXPECT_EQ(check(Entries(u"", u"ab", u"ab")), PasswordCheck::kInvalid);
  EXPECT_EQ(check(Entries(u"", u"abcd", u"abce")), PasswordCheck::kInvalid);
  EXPECT_EQ(check(Entries(u"", u"", u"")), PasswordCheck::kInvalid);
  EXPECT_EQ(StoredPassword(kAdministratorOffset), SecretBytes(PasswordVariable::kFieldSize));
  // Setup passwords are upper-cased, so the two spellings agree.
  EXPECT_EQ(check(Entries(u"", u"Vorn", u"VORN")), PasswordCheck::kStored);
  const SecretBytes stored = StoredPassword(kAdministratorOffset);
  EXPECT_EQ(stored, engine::EncodePassword(u"VORN", PasswordVariable::kFieldSize));
  EXPECT_NE(stored, SecretBytes(PasswordVariable::kFieldSize));

  struct Case {
    std::u16string_view current, new_text, confirmation;
    PasswordCheck expected;
  };
  const Case installed[] = {
      {u"", u"next", u"next", PasswordCheck::kInvalid},           // The current one is needed.
      {u"vorx", u"next", u"next", PasswordCheck::kWrongCurrent},  // And it must be right.
      {u"vorn", u"", u"", PasswordCheck::kClearRequested},
      {u"vorn", u"next", u"nexx", PasswordCheck::kInvalid},
      {u"vorn", u"next", u"next", PasswordCheck::kStored},
  };
  for (const Case& c : installed) {
    SCOPED_TRACE(static_cast<int>(c.expected));
    EXPECT_EQ(check(Entries(c.current, c.new_text, c.confirmation)), c.expected);
    if (c.expected != PasswordCheck::kStored)
      EXPECT_EQ(StoredPassword(kAdministratorOffset), stored);
  }
  EXPECT_EQ(StoredPassword(kAdministratorOffset),
            engine::EncodePassword(u"NEXT", PasswordVariable::kFieldSize));

  frontend::ClearPassword(*question);
  EXPECT_EQ(StoredPassword(kAdministratorOffset), SecretBytes(PasswordVariable::kFieldSize));
  EXPECT_FALSE(engine::GetPasswordsInstalled().Has(engine::InstalledPassword::kAdministrator));
}

TEST_F(PasswordDialog, APasswordIsSetThenClearedAfterTheQuestionAndNoTypedTextIsLeft) {
  FocusAdministratorRow();
  Press(kEnterKey);
  ASSERT_TRUE(DialogIsShown());
  // With no password yet the focus starts on the new one; Enter moves on to the confirmation.
  Type(u"Sq9rt");
  Press(kEnterKey);
  Type(u"sq9rt");
  SaveScreenshot(firmware.display(), "password_dialog_new");
  Press(kEnterKey);
  Press(kEnterKey);  // Ok.
  EXPECT_FALSE(DialogIsShown());
  EXPECT_EQ(StoredPassword(kAdministratorOffset),
            engine::EncodePassword(u"SQ9RT", PasswordVariable::kFieldSize));
  SaveScreenshot(firmware.display(), "password_row_installed");
  // Saved, it is stored encoded only.
  ASSERT_TRUE(engine::SaveChanges());
  const Bytes saved = firmware.variables().Get(kPasswordVariable);
  ASSERT_EQ(saved.size(), sizeof(PasswordVariable));
  EXPECT_TRUE(std::ranges::equal(
      ByteSpan(saved).subspan(kAdministratorOffset, PasswordVariable::kFieldSize),
      engine::EncodePassword(u"SQ9RT", PasswordVariable::kFieldSize)));
  for (const std::string_view text : {"Sq9rt", "sq9rt", "SQ9RT"}) EXPECT_FALSE(LeftAnywhere(text));

  // Now the current password is asked first. Given, with nothing new, it clears after a question.
  Press(kEnterKey);
  ASSERT_TRUE(DialogIsShown());
  Type(u"sq9rt");
  SaveScreenshot(firmware.display(), "password_dialog_change");
  Press(kEnterKey, 3);  // Through the two empty fields to Ok.
  Press(kEnterKey);
  SaveScreenshot(firmware.display(), "password_dialog_clear_question");
  Press(kEnterKey);  // Ok in the question.
  EXPECT_FALSE(DialogIsShown());
  EXPECT_EQ(StoredPassword(kAdministratorOffset), SecretBytes(PasswordVariable::kFieldSize));

  for (const std::string_view text : {"Sq9rt", "sq9rt", "SQ9RT"}) EXPECT_FALSE(LeftAnywhere(text));
}

TEST_F(PasswordDialog, CancelAndAWrongCurrentPasswordStoreNothingAndKeepNothing) {
  FocusAdministratorRow();
  ASSERT_EQ(
      frontend::ValidatePasswordDialog(*AdministratorQuestion(), Entries(u"", u"old", u"old")),
      PasswordCheck::kStored);
  const SecretBytes stored = StoredPassword(kAdministratorOffset);

  // Typed, then cancelled: the next opening starts empty.
  Press(kEnterKey);
  Type(u"qz7wx");
  Press(ScanKey(SCAN_ESC));
  EXPECT_FALSE(DialogIsShown());
  EXPECT_FALSE(LeftAnywhere("qz7wx"));

  // A wrong current password asks whether to try again; Cancel goes back to the page.
  Press(kEnterKey);
  Type(u"bq8");
  Press(kEnterKey);
  Type(u"nq8wz");
  Press(kEnterKey);
  Type(u"nq8wz");
  Press(kEnterKey);
  Press(kEnterKey);  // Ok.
  ASSERT_TRUE(DialogIsShown());
  SaveScreenshot(firmware.display(), "password_dialog_wrong_current");
  Press(ScanKey(SCAN_ESC));
  EXPECT_FALSE(DialogIsShown());
  EXPECT_EQ(StoredPassword(kAdministratorOffset), stored);
  for (const std::string_view text : {"bq8", "BQ8", "nq8wz", "NQ8WZ"})
    EXPECT_FALSE(LeftAnywhere(text));
}

TEST_F(PasswordDialog, ADrivesPasswordIsSetOnTheDriveAloneAndARefusalStoresNothing) {
  EnterSetup();
  const frontend::ControlPtr question = DriveUserQuestion();
  ASSERT_TRUE(question);
  post::RefreshHddSecurityStatus();
  const auto check = [&](PasswordEntries entries) {
    return frontend::ValidatePasswordDialog(*question, std::move(entries));
  };
  const auto kept_in_cache = [] {
    const Bytes cached = engine::GetCachedVariable(VariableIndex::kDriveSecurity);
    const auto data = ByteReader(cached).Read<IdeSecDevData>();
    return !data || !std::ranges::all_of(data->user_password, [](uint8_t b) { return b == 0; });
  };

  EXPECT_FALSE(post::IsPasswordInstalled(*question));
  EXPECT_EQ(check(Entries(u"", u"dr1ve", u"DR1VE")), PasswordCheck::kStored);
  EXPECT_TRUE(DriveStatus() & ToUnderlying(HddSecurityStatus::kEnabled));
  EXPECT_TRUE(post::IsPasswordInstalled(*question));
  EXPECT_FALSE(kept_in_cache());

  // A drive's password is never cleared by leaving the new one empty; the drive judges the rest.
  EXPECT_EQ(check(Entries(u"DR1VE", u"", u"")), PasswordCheck::kInvalid);
  EXPECT_EQ(check(Entries(u"wrong", u"next", u"next")), PasswordCheck::kWrongCurrent);

  // Once the drives are frozen the drive takes no password, not even the right one.
  post::FreezeHddSecurity();
  EXPECT_EQ(check(Entries(u"dr1ve", u"next", u"next")), PasswordCheck::kWrongCurrent);
  EXPECT_FALSE(kept_in_cache());
}

TEST_F(PasswordDialog, ADriveThatRefusesANewPasswordHasItsRefusalShownAndNothingIsKept) {
  EnterSetup();
  const frontend::ControlPtr question = DriveUserQuestion();
  ASSERT_TRUE(question);
  post::RefreshHddSecurityStatus();
  post::FreezeHddSecurity();
  firmware.keyboard().Press(kEnterKey);  // The refusal's box.
  EXPECT_EQ(frontend::ValidatePasswordDialog(*question, Entries(u"", u"fr0zen", u"fr0zen")),
            PasswordCheck::kNotStored);
  EXPECT_EQ(firmware.keyboard().unread(), 0);
  EXPECT_FALSE(DriveStatus() & ToUnderlying(HddSecurityStatus::kEnabled));
  const Bytes cached = engine::GetCachedVariable(VariableIndex::kDriveSecurity);
  EXPECT_TRUE(std::ranges::all_of(ByteSpan(cached).subspan(kUserPasswordQuestionOffset),
                                  [](uint8_t byte) { return byte == 0; }));
  EXPECT_FALSE(LeftAnywhere("fr0zen"));
  EXPECT_FALSE(LeftAnywhere("FR0ZEN"));
}

// The master password row shows where the board's item control lets it and the drive allows one.
TEST_F(PasswordDialog, TheDrivePageShowsTheMasterPasswordRowOnlyWhenTheDriveAllowsOne) {
  constexpr EFI_FORM_ID kDriveSecurityForm = 10027;
  EnterSetup();
  const frontend::PagePtr page = frontend::FindBoardPage(kDriveSecurityForm);
  ASSERT_TRUE(page);
  const auto shown_rows = [&] {
    post::RefreshHddSecurityStatus();
    frontend::ShowSetupPage(page->page_id);
    frontend::RefreshCurrentTree();
    Settle();
    size_t rows = 0;
    frontend::AdvancedModeTree()->ForEachNode([&](frontend::MenuNode& node) {
      frontend::EngineItem* item = node.descriptor().AsEngineItem();
      if (node.id() == frontend::kControlRow && item &&
          item->GetDescriptorCondition() != toolkit::ControlState::kHidden &&
          item->control()->type == ControlType::kPassword &&
          item->control()->variable_index == VariableIndex::kDriveSecurity)
        ++rows;
    });
    return rows;
  };
  EXPECT_EQ(shown_rows(), 1);

  auto* drive = uefi::Locate<HddPasswordProtocol>();
  HddPasswordBuffer master{'M', 'A', 'S', 'T'};
  ASSERT_OK(drive->SecuritySetPassword(drive, HddPasswordKind::kMaster, master, 0));
  EXPECT_EQ(shown_rows(), 2);
  SaveScreenshot(firmware.display(), "password_drive_page");
}

// Another driver's password, kept in its own buffer, is set through the same dialog: within the
// question's sizes, and sent to the driver as the text typed when the settings are saved.
TEST_F(PasswordDialog, AnotherDriversPasswordInItsOwnStoreIsSetWithinItsSizes) {
  using namespace tools::forms;
  using Key = char16_t[8];
  const VarStore keys{.name = u"DeviceKeys",
                      .guid = "3C9A5E27-1B84-4F60-A7D3-68E2B0C94F15"_guid,
                      .size = sizeof(Key)};
  TestDriver driver(FormSet{
      .guid = "8F14D6B3-2A7C-4E95-B061-D3C5A8F2E749"_guid,
      .title = "Device",
      .forms = {Form{
          1,
          "Device",
          {Password{.prompt = "Device Key", .storage = keys.At<Key>(0), .minimum_length = 4}}}}});
  driver.buffers[u"DeviceKeys"] = Bytes(sizeof(Key));
  EnterSetup();
  frontend::ControlPtr question;
  for (frontend::ControlPtr& control : engine::LiveControls())
    if (control->type == ControlType::kPassword && control->handle == driver.handle())
      question = control;
  ASSERT_TRUE(question);
  const size_t most = sizeof(Key) / sizeof(char16_t);
  EXPECT_EQ(frontend::ValidatePasswordDialog(*question, Entries(u"", u"abc", u"abc")),
            PasswordCheck::kInvalid);
  EXPECT_EQ(frontend::ValidatePasswordDialog(*question, Entries(u"", std::u16string(most + 1, u'k'),
                                                                std::u16string(most + 1, u'k'))),
            PasswordCheck::kInvalid);
  EXPECT_EQ(frontend::ValidatePasswordDialog(*question, Entries(u"", u"r2d2x", u"r2d2x")),
            PasswordCheck::kStored);
  ASSERT_TRUE(engine::SaveChanges());
  const Bytes& sent = driver.buffers[u"DeviceKeys"];
  ASSERT_EQ(sent.size(), sizeof(Key));
  const std::u16string_view typed = u"r2d2x";
  EXPECT_TRUE(
      std::ranges::equal(ByteSpan(sent).first(typed.size() * sizeof(char16_t)), AsBytes(typed)));
}

}  // namespace
}  // namespace vorn::test
