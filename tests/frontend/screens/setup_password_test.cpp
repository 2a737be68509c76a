// The setup password on the board: asked on every way into setup before anything of it shows, and
// kept when defaults are loaded.
#include <gmock/gmock.h>

#include "engine/core/flow_state.h"
#include "engine/flow/exit_actions.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "platform/protocols/load_options.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/raid_config.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/protocol.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/core/application.h"

namespace vorn::test {
namespace {

using frontend::AdvancedModeTree;

// Letters of both cases, so that an answer in the opposite case shows that case does not count.
constexpr std::u16string_view kAdministrator = u"Ad9min";
constexpr std::u16string_view kUser = u"Us3r";

// A test installs the passwords first, then starts the board, waits for the prompt, answers it and
// only then waits for setup. EnterSetup does not fit here: it waits for the window without
// answering a prompt on the way.
class SetupPassword : public SetupOnBoard {
 protected:
  // As setup stores them: encoded, from the upper-cased text.
  void InstallPasswords(std::u16string_view administrator, std::u16string_view user = {}) {
    PasswordVariable passwords{.quiet_boot = QuietBoot::kOn};
    // The copy has no bound of its own, so the encoded bytes must fit the field. Taking the field
    // as an array of kFieldSize bytes keeps a field of another size from compiling.
    const auto put = [](std::u16string_view text, uint8_t(&field)[PasswordVariable::kFieldSize]) {
      // An empty text leaves its field as initialized, which is how a test installs only one of
      // the two passwords.
      if (text.empty()) return;
      const SecretBytes encoded = engine::EncodePassword(text, PasswordVariable::kFieldSize);
      std::ranges::copy(encoded, field);
    };
    put(administrator, passwords.administrator);
    put(user, passwords.user);
    firmware.variables().Put(kPasswordVariable, AsBytes(passwords));
  }

  bool WaitForPrompt() {
    return firmware.processor().RunUntil(
        [this] { return firmware.console().Shows(u"Enter Password"); });
  }

  // Gives false when the limit runs out, so a test that expects setup to stay closed can pass a
  // shorter one.
  bool WaitForSetup(std::chrono::seconds limit = std::chrono::seconds(60)) {
    return firmware.processor().RunUntil(
        // The start-page flag opens the wizard over the window.
        [] { return frontend::IsCurrent(AdvancedModeTree()) && toolkit::App().GetFocusedView(); },
        limit);
  }

  // Waits for nothing, neither for a prompt beforehand nor for the effect of the answer.
  void Answer(std::u16string_view text) {
    firmware.keyboard().Type(text);
    firmware.keyboard().Press(kEnterKey);
  }
};

// One way into setup: take starts the board and does what leads there, up to the point where the
// prompt is due.
struct Road {
  const char* name;
  std::function<void(SetupPassword&, Firmware&)> take;
};

void PressAtTheLogo(Firmware& firmware, const KeyRecord& key) {
  BootBoard();
  firmware.keyboard().Press(key);
}

const Road kRoads[] = {
    {"Del", [](SetupPassword&, Firmware& f) { PressAtTheLogo(f, ScanKey(SCAN_DELETE)); }},
    {"F8", [](SetupPassword&, Firmware& f) { PressAtTheLogo(f, ScanKey(SCAN_F8)); }},
    {"OsIndications",
     [](SetupPassword&, Firmware& f) {
       // Bit 0 of OsIndications asks the firmware to stop in its user interface on the next boot,
       // so it is set before the board boots and no key is pressed.
       constexpr uint64_t kBootToFirmwareUi = 1;
       f.variables().Put(kOsIndicationsVariable, AsBytes(kBootToFirmwareUi));
       BootBoard();
     }},
    {"StartPageFlag",
     [](SetupPassword&, Firmware& f) {
       f.variables().Put(kWizardRaidFlagVariable, AsBytes(kOpenRaidWizardFlag));
       BootBoard();
     }},
    {"SendForm",
     [](SetupPassword&, Firmware& f) {
       StartBoard();
       // SendForm returns only when the forms are left, so it runs on the machine's processor
       // while the test goes on to answer the prompt.
       f.processor().Start([] {
         auto* browser = uefi::Locate<EFI_FORM_BROWSER2_PROTOCOL>();
         const std::vector<EFI_HII_HANDLE> forms = uefi::ListPackageLists(EFI_HII_PACKAGE_FORMS);
         IgnoreError(
             browser->SendForm(browser, forms.data(), forms.size(), nullptr, 0, nullptr, nullptr));
       });
     }},
};

TEST_F(SetupPassword, EveryRoadIntoSetupAsksForTheAdministratorPasswordFirst) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    InstallPasswords(kAdministrator);
    road.take(*this, firmware);
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_FALSE(frontend::IsShown(AdvancedModeTree()));
    EXPECT_EQ(engine::Flow().access_level(), engine::AccessLevel::kNone);
    Answer(u"ad9MIN");  // In either case.
    // The name is a plain char pointer, so one side is a string_view to compare the text and not
    // the addresses. After F8 the window is not waited for.
    if (road.name != std::string_view("F8")) EXPECT_TRUE(WaitForSetup());
    // Gives the F8 road, which has had no wait since its answer, time to take the password in
    // before the level is read.
    firmware.processor().RunFor(std::chrono::seconds(1));
    EXPECT_EQ(engine::Flow().access_level(), engine::AccessLevel::kAdministrator);
    // The next road must begin with no access level, which it checks before it answers.
    firmware.PowerCycle();
  }
}

TEST_F(SetupPassword, ThreeWrongAnswersStopTheMachineForGood) {
  InstallPasswords(kAdministrator);
  PressAtTheLogo(firmware, ScanKey(SCAN_DELETE));
  ASSERT_TRUE(WaitForPrompt());
  for (const std::u16string_view wrong : {u"one", u"two", u"three"}) {
    // Each round takes two Enters: the one in Answer sends the text, the next closes the message.
    Answer(wrong);
    firmware.keyboard().Press(kEnterKey);  // Past the message.
  }
  // Keys are still read, but nothing comes of them, not even the right password.
  Answer(kAdministrator);
  // The wait is meant to run out. It also gives the machine time to read the keys, which the next
  // check relies on.
  EXPECT_FALSE(WaitForSetup(std::chrono::seconds(20)));
  EXPECT_EQ(firmware.keyboard().unread(), 0);
  EXPECT_TRUE(firmware.processor().running());
  EXPECT_EQ(engine::Flow().access_level(), engine::AccessLevel::kNone);
}

TEST_F(SetupPassword, AUserPasswordIsAskedAtPostAndThenSetupIsNotAskedAgain) {
  InstallPasswords({}, kUser);
  BootBoard();
  ASSERT_TRUE(WaitForPrompt());
  Answer(kUser);
  // If setup asked again, nothing would answer it and the wait below would run out.
  firmware.keyboard().Press(ScanKey(SCAN_DELETE));
  ASSERT_TRUE(WaitForSetup());
  // The user's password is the only one, so it opens everything.
  EXPECT_EQ(engine::Flow().access_level(), engine::AccessLevel::kAdministrator);
}

TEST_F(SetupPassword, LoadingDefaultsKeepsBothPasswords) {
  InstallPasswords(kAdministrator, kUser);
  // Taken before the boot, as the measure for both comparisons below.
  const Bytes installed = firmware.variables().Get(kPasswordVariable);
  BootBoard();
  ASSERT_TRUE(WaitForPrompt());
  Answer(kAdministrator);
  firmware.keyboard().Press(ScanKey(SCAN_DELETE));
  ASSERT_TRUE(WaitForSetup());

  engine::LoadOptimizedDefaults();
  const Bytes cached = engine::GetCachedVariable(VariableIndex::kPasswords);
  // Must hold before the comparison, since first() may not take more bytes than the span has.
  ASSERT_EQ(cached.size(), sizeof(PasswordVariable));
  // Only the password bytes are compared, as defaults may change the rest of the variable. The
  // cached copy is checked before the save and the stored one after it, so a loss at either step
  // shows.
  EXPECT_TRUE(std::ranges::equal(ByteSpan(cached).first(PasswordVariable::kPasswordsSize),
                                 ByteSpan(installed).first(PasswordVariable::kPasswordsSize)));
  EXPECT_TRUE(engine::SaveChanges());
  EXPECT_TRUE(std::ranges::equal(
      ByteSpan(firmware.variables().Get(kPasswordVariable)).first(PasswordVariable::kPasswordsSize),
      ByteSpan(installed).first(PasswordVariable::kPasswordsSize)));
}

}  // namespace
}  // namespace vorn::test
