// The password question at POST and at the entry into setup, in text mode.
#include "post/text/password_prompt.h"

#include <gmock/gmock.h>

#include "driver/configuration.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_variables.h"
#include "post/text/text_screen.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::post {
namespace {

using engine::AccessLevel;
using test::CharacterKey;
using test::kEnterKey;
using test::kEscapeKey;
using test::ScanKey;

// Queues keys on an emulated keyboard, runs the password prompt on them, and checks the access
// level, the attempts left, the SystemAccess variable and the console. The keys must be queued
// before Prompt, which reads them until the question is answered or refused. Install writes the
// password variable and drops the cached copy, so it has to precede each prompt that should see
// new passwords. One test installs a platform module that takes over drawing and reading, and
// records the calls it gets.
constexpr uefi::VariableKey kSystemAccess{u"SystemAccess",
                                          "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid};
constexpr EFI_GUID kFailedGuid = "D69240C0-DD40-4F2D-9863-4848DA6E615F"_guid;
constexpr EFI_GUID kEndGuid = "B9B038B0-E2B6-4AAB-9435-4165ECFED032"_guid;
constexpr KeyRecord kBackspace = CharacterKey(CHAR_BACKSPACE);
constexpr std::u16string_view kLongest = u"abcdefghijklmnopqrst";  // 20 characters.

class PasswordPromptTest : public test::EngineTest {
 protected:
  PasswordPromptTest() {
    driver::BindPostPorts();
    EXPECT_OK(AllocateScreenBuffers());
    // On the way into setup, where the POST's hot keys no longer take the keys.
    engine::Flow().AskForSetup();
  }

  // The user's password is stored encoded, the administrator's as plain upper case.
  void Install(std::u16string_view user, std::u16string_view administrator) {
    PasswordVariable passwords{};
    const SecretBytes encoded = engine::EncodePassword(user, PasswordVariable::kFieldSize);
    if (!user.empty()) std::ranges::copy(encoded, passwords.user);
    std::u16string upper(administrator);
    std::ranges::transform(upper, upper.begin(), ToAsciiUpper<char16_t>);
    std::ranges::copy(AsBytes(std::u16string_view(upper)), passwords.administrator);
    firmware.variables().Put(kPasswordVariable, AsBytes(passwords));
    engine::FreeVariableCache();  // As at the next start.
  }

  void Type(std::u16string_view text) {
    for (const char16_t c : text) firmware.keyboard().Press(CharacterKey(c));
    firmware.keyboard().Press(kEnterKey);
  }

  // A value of any size but one byte gives nullopt, which keeps a stored 0 apart from no usable
  // value.
  std::optional<uint8_t> SystemAccess() {
    const Bytes value = firmware.variables().Get(kSystemAccess);
    if (value.size() != 1) return std::nullopt;
    return value[0];
  }

  AccessLevel Prompt() { return PromptSystemPassword(attempts); }

  // Counted down by the prompt itself, one for each wrong answer, so a test that prompts again
  // sets it anew.
  uint32_t attempts = 3;
};

TEST_F(PasswordPromptTest, EachPasswordGrantsItsLevel) {
  const struct {
    std::u16string_view user;
    std::u16string_view administrator;
    std::u16string_view typed;
    AccessLevel level;
    uint8_t system_access;
  } cases[] = {
      {u"secret", u"", u"secret", AccessLevel::kAdministrator, 0},  // The only one opens all.
      {u"secret", u"BOSS", u"SeCrEt", AccessLevel::kUser, 1},
      {u"secret", u"BOSS", u"boss", AccessLevel::kAdministrator, 0},
      {u"", u"BOSS", u"boss", AccessLevel::kAdministrator, 0},
  };
  for (const auto& c : cases) {
    Install(c.user, c.administrator);
    attempts = 3;
    Type(c.typed);
    EXPECT_EQ(Prompt(), c.level) << Narrow(c.typed);
    // 0 stands for the administrator and 1 for the user; a lone user password counts as the
    // administrator's.
    EXPECT_EQ(SystemAccess(), c.system_access);
    EXPECT_EQ(attempts, 3U);
    EXPECT_EQ(engine::Flow().access_level(), c.level);
  }
}

TEST_F(PasswordPromptTest, ThreeWrongAnswersRefuseAndOnlyTheFirstTwoWaitForEnter) {
  Install(u"secret", u"");
  // Neither level is written as 7, so finding it again shows that the prompt left the variable
  // untouched.
  firmware.variables().Put(kSystemAccess, AsBytes(uint8_t{7}));
  Type(u"one");
  firmware.keyboard().Press(CharacterKey(u'x'));  // Not Enter: the message stays.
  firmware.keyboard().Press(kEnterKey);
  Type(u"two");
  firmware.keyboard().Press(kEnterKey);
  Type(u"three");
  firmware.keyboard().Press(kEnterKey);  // Left for whoever reads next.

  EXPECT_EQ(Prompt(), AccessLevel::kNone);
  EXPECT_EQ(attempts, 0U);
  // Of the Enters that follow the three answers, the first two close their messages; the third is
  // still queued because the last refusal returns at once.
  EXPECT_EQ(firmware.keyboard().unread(), 1U);
  EXPECT_EQ(SystemAccess(), 7) << "a refusal is not written";
  EXPECT_EQ(TimesSignalled(kFailedGuid), 1U);
  EXPECT_EQ(TimesSignalled(kEndGuid), 1U);
  EXPECT_TRUE(firmware.console().Shows(u" Enter Password ")) << Narrow(firmware.console().Screen());
  EXPECT_TRUE(firmware.console().Shows(u"Invalid Password"));
  EXPECT_EQ(TextScreen().active[CellIndex(50, 15)].character, u' ')
      << "the cells under the window are back";
}

TEST_F(PasswordPromptTest, EscCostsNoAttemptAndTheLineHoldsTwentyCharacters) {
  // Installed in upper case and typed in lower, so this also shows that the match ignores case
  // over the whole length.
  Install(u"", kLongest);
  firmware.keyboard().Press(CharacterKey(u'z'));
  firmware.keyboard().Press(kEscapeKey);  // Empties the line.
  // On an empty line this must change nothing, or the 20 characters that follow would not match.
  firmware.keyboard().Press(kBackspace);
  for (const char16_t c : kLongest) firmware.keyboard().Press(CharacterKey(c));
  firmware.keyboard().Press(CharacterKey(u'u'));  // A 21st is ignored.
  firmware.keyboard().Press(kEnterKey);
  EXPECT_EQ(Prompt(), AccessLevel::kAdministrator);
  EXPECT_EQ(attempts, 3U);

  // A backspace takes back the last character.
  attempts = 1;
  Install(u"", u"AB");
  // Leaves "ab": the c is taken back before the b is typed.
  for (const KeyRecord key :
       {CharacterKey(u'a'), CharacterKey(u'c'), kBackspace, CharacterKey(u'b'), kEnterKey}) {
    firmware.keyboard().Press(key);
  }
  EXPECT_EQ(Prompt(), AccessLevel::kAdministrator);
}

// A platform module that draws the POST's boxes itself draws the password window, reads the line
// and shows the refusal; the text screen is left alone.
struct PasswordWindowModule {
  // One shared instance, because the protocol's members are lambdas that capture nothing and reach
  // the records through it.
  static PasswordWindowModule& Get() { return Global<PasswordWindowModule>(); }

  PostUiOverrideProtocol protocol{
      .ReadPasswordLine =
          [](char16_t* buffer, uint64_t length, uint64_t column, uint64_t row) {
            Get().calls.push_back(WideSPrint(u"read %d at %d,%d", length, column, row));
            // at() throws when the prompt asks for more lines than the test gave, so an extra
            // attempt shows up as a failure.
            const std::u16string_view answer = Get().answers.at(Get().answered++);
            std::ranges::copy(answer, buffer);
            return EFI_SUCCESS;
          },
      .DrawPasswordBox =
          [](EFI_STRING_ID title, uint64_t min_width, uint64_t* column, uint64_t* row) {
            // The module picks the place of the line: the 7 and 3 it returns must come back in the
            // reads that follow.
            Get().calls.push_back(WideSPrint(u"box %d for %d", title, min_width));
            *column = 7;
            *row = 3;
            return EFI_SUCCESS;
          },
      .DrawPasswordLine =
          [](uint64_t width, EFI_STRING_ID message, uint64_t, uint64_t, BOOLEAN wait) {
            Get().calls.push_back(WideSPrint(u"line %d of %d, wait %d", message, width, wait));
            return EFI_SUCCESS;
          },
      .Initialize = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; },
      .Exchange = [](PostUiExchangeItem, uint8_t, void*, void*) { return EFI_SUCCESS; },
  };
  std::vector<std::u16string> calls;
  std::vector<std::u16string_view> answers;
  size_t answered = 0;
};

TEST_F(PasswordPromptTest, APlatformModuleDrawsTheWindowReadsTheLineAndShowsTheRefusal) {
  Install(u"secret", u"");
  PasswordWindowModule& module = PasswordWindowModule::Get();
  // The first answer is wrong and the second is right but for its case, so exactly one attempt is
  // spent.
  module.answers = {u"wrong", u"Secret"};
  firmware.Install(module.protocol);
  EXPECT_EQ(Prompt(), AccessLevel::kAdministrator);
  EXPECT_EQ(attempts, 2U);
  // ElementsAre fixes both order and count: the refusal asks to wait, and the second read uses the
  // same place with no second box drawn.
  EXPECT_THAT(module.calls, testing::ElementsAre(u"box 19 for 20", u"read 20 at 7,3",
                                                 u"line 20 of 20, wait 1", u"read 20 at 7,3"));
  EXPECT_FALSE(firmware.console().Shows(u"Enter Password"));
}

TEST_F(PasswordPromptTest, WithoutAValidVariableEveryAnswerIsWrong) {
  // Four bytes are not the size of a PasswordVariable, so the value holds no passwords to compare
  // with.
  firmware.variables().Put(kPasswordVariable, AsBytes(uint32_t{0}));
  attempts = 1;
  Type(u"");
  EXPECT_EQ(Prompt(), AccessLevel::kNone);
  // Asked directly as well: an empty answer must not match a password that is not there, or a bare
  // Enter would be let through.
  EXPECT_EQ(MatchPassword(SecretText(u"")), AccessLevel::kNone);
}

}  // namespace
}  // namespace vorn::post
