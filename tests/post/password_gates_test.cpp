// The stored form of the setup passwords, and the two gates that ask for them: at POST and on the
// way into setup.
#include <gmock/gmock.h>

#include "driver/configuration.h"
#include "engine/core/flow_state.h"
#include "engine/flow/passwords.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/build_settings.h"
#include "platform/protocols/setup_variables.h"
#include "post/text/text_screen.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::post {
namespace {

using engine::AccessLevel;
using test::CharacterKey;
using test::kEnterKey;

constexpr uint16_t kMultiplier = 0x9E37;
constexpr EFI_GUID kPromptStartGuid = "073E7E01-2611-4E85-B896-A3B6767CBA00"_guid;
constexpr uefi::VariableKey kSystemAccess{u"SystemAccess",
                                          "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid};

// Worked out apart from the code: upper case, then character j (from 1) XOR j times the
// multiplier, over the whole field.
SecretBytes Expected(std::u16string_view text, size_t size) {
  SecretBytes bytes(size);
  for (size_t j = 1; j <= size / 2; ++j) {
    char16_t c = j <= text.size() ? text[j - 1] : u'\0';
    if (c >= u'a' && c <= u'z') c -= u'a' - u'A';
    const auto encoded = static_cast<uint16_t>(c ^ static_cast<uint16_t>(j * kMultiplier));
    bytes[2 * (j - 1)] = static_cast<uint8_t>(encoded);
    bytes[2 * (j - 1) + 1] = static_cast<uint8_t>(encoded >> 8);
  }
  return bytes;
}

class PasswordGates : public test::EngineTest {
 protected:
  PasswordGates() {
    Global<BuildSettings>().password_multiplier = kMultiplier;
    driver::BindPostPorts();
    EXPECT_OK(AllocateScreenBuffers());
    engine::Flow().AskForSetup();
  }

  void Install(std::u16string_view user, std::u16string_view administrator) {
    PasswordVariable passwords{};
    if (!user.empty())
      std::ranges::copy(engine::EncodePassword(user, PasswordVariable::kFieldSize), passwords.user);
    if (!administrator.empty())
      std::ranges::copy(engine::EncodePassword(administrator, PasswordVariable::kFieldSize),
                        passwords.administrator);
    firmware.variables().Put(kPasswordVariable, AsBytes(passwords));
    engine::FreeVariableCache();
  }

  void Answer(std::u16string_view text) {
    for (const char16_t c : text) firmware.keyboard().Press(CharacterKey(c));
    firmware.keyboard().Press(kEnterKey);
  }

  // How often the prompt has started.
  size_t Asked() { return TimesSignalled(kPromptStartGuid); }
};

TEST_F(PasswordGates, TheStoredFormIsAnUpperCasedScrambledAndZeroPaddedField) {
  const struct {
    std::u16string_view text;
    size_t size;
  } cases[] = {
      {u"", PasswordVariable::kFieldSize},
      {u"vorn", PasswordVariable::kFieldSize},
      {u"MiXeD-case 7", PasswordVariable::kFieldSize},
      {u"abcdefghijklmnopqrst", PasswordVariable::kFieldSize},       // Fills the field.
      {u"abcdefghijklmnopqrstuvwxy", PasswordVariable::kFieldSize},  // Is cut to it.
      {u"drive", 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const SecretBytes encoded = engine::EncodePassword(c.text, c.size);
    ASSERT_EQ(encoded.size(), c.size);
    if (c.text.empty()) {
      EXPECT_EQ(encoded, SecretBytes(c.size)) << "no password is all zero";
    } else {
      EXPECT_EQ(encoded, Expected(c.text, c.size));
    }
  }
  EXPECT_EQ(engine::EncodePassword(u"vorn", 40), engine::EncodePassword(u"VORN", 40));
}

TEST_F(PasswordGates, WithoutPasswordsNothingIsAskedAndSetupIsOpenToAll) {
  Install(u"", u"");
  EXPECT_FALSE(engine::PromptPostPassword());
  engine::CheckSetupPassword();
  EXPECT_EQ(Asked(), 0U);
  EXPECT_EQ(engine::Flow().access_level(), AccessLevel::kAdministrator);
  EXPECT_EQ(firmware.variables().Get(kSystemAccess), Bytes{0});
}

TEST_F(PasswordGates, OnlyTheAdministratorsPasswordIsAskedOnlyOnTheWayIntoSetup) {
  Install(u"", u"chief");
  EXPECT_FALSE(engine::PromptPostPassword());
  EXPECT_EQ(Asked(), 0U);
  Answer(u"CHIEF");
  engine::CheckSetupPassword();
  EXPECT_EQ(Asked(), 1U);
  EXPECT_EQ(engine::Flow().access_level(), AccessLevel::kAdministrator);
  EXPECT_EQ(firmware.keyboard().unread(), 0);
}

TEST_F(PasswordGates, TheUsersPasswordAtPostDecidesAndSetupDoesNotAskAgain) {
  Install(u"guest", u"chief");
  Answer(u"Guest");
  EXPECT_TRUE(engine::PromptPostPassword());
  EXPECT_EQ(engine::Flow().access_level(), AccessLevel::kUser);
  EXPECT_EQ(firmware.variables().Get(kSystemAccess), Bytes{1});

  engine::CheckSetupPassword();
  EXPECT_FALSE(engine::PromptPostPassword());
  EXPECT_EQ(Asked(), 1U);
  EXPECT_EQ(engine::Flow().access_level(), AccessLevel::kUser);
}

}  // namespace
}  // namespace vorn::post
