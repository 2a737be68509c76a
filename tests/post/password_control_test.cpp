// The password question of the text setup and its change dialog.
#include "post/text/app/password_control.h"

#include "driver/configuration.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocols/password_variable.h"
#include "tests/post/text/question_fixture.h"
#include "tools/forms/engine_variables.h"

namespace vorn::post {
namespace {

using namespace tools::forms;
using test::kEnterKey;
using test::kEscapeKey;

constexpr uint16_t kMinimumLength = 3;
constexpr size_t kAdministratorOffset = offsetof(PasswordVariable, administrator);

class PasswordControlTest : public test::EngineTest {
 protected:
  PasswordControlTest() {
    driver::BindPostPorts();
    EXPECT_OK(AllocateScreenBuffers());
    const Store<PasswordVariable> passwords{EngineVariable(VariableIndex::kPasswords)};
    AddDriver(FormSetOf({Password{.prompt = "Administrator Password",
                                  .storage = passwords[&PasswordVariable::administrator],
                                  .minimum_length = kMinimumLength}}));
    OpenSetup();
    control_ = test::MakeQuestion<PasswordControl>(u"Administrator Password", 20);
  }

  SecretBytes Stored() {
    SecretBytes stored(PasswordVariable::kFieldSize);
    EXPECT_OK(engine::GetVariableValue(VariableIndex::kPasswords, kAdministratorOffset, stored));
    return stored;
  }

  void Install(std::u16string_view text) {
    const SecretBytes encoded = engine::EncodePassword(text, PasswordVariable::kFieldSize);
    ASSERT_OK(engine::SetVariableValue(VariableIndex::kPasswords, kAdministratorOffset, encoded));
  }

  // Each line is typed and ended with Enter; a box shown on the way is answered with Enter too.
  void Script(std::initializer_list<std::u16string_view> lines) {
    for (const std::u16string_view line : lines) {
      firmware.keyboard().Type(line);
      firmware.keyboard().Press(kEnterKey);
    }
  }

  // Enter on the question runs the dialog.
  void Activate() {
    ASSERT_OK(test::PressKey(*control_, CHAR_CARRIAGE_RETURN));
    EXPECT_EQ(firmware.keyboard().unread(), 0);
  }

  // In the cells that were drawn last, which a box leaves behind it here.
  static bool Showed(std::u16string_view text) {
    for (size_t row = 0; row < ScreenRows(); ++row) {
      if (test::ScreenRowText(row).find(text) != std::u16string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<PasswordControl> control_;
};

TEST_F(PasswordControlTest, ANewPasswordIsConfirmedAndStoredEncodedInEitherCase) {
  ASSERT_OK(control_->Draw());
  EXPECT_NE(test::ScreenRowText(0).find(u"Administrator Password"), std::u16string::npos);
  Script({u"Vorn", u"VORN"});
  Activate();
  EXPECT_EQ(Stored(), engine::EncodePassword(u"VORN", PasswordVariable::kFieldSize));
}

// A double click inside the question opens the dialog as Enter does; one beside it, or a single
// click, does nothing.
TEST_F(PasswordControlTest, ADoubleClickOnTheQuestionOpensTheDialog) {
  constexpr uint32_t kLeftClick = 2;
  constexpr uint32_t kDoubleClick = 4;
  const CellRect area = control_->area();
  const auto click = [&](size_t row, uint32_t kind) {
    return test::ClickAt(*control_, area.column + 1, row, kind);
  };
  EXPECT_EQ(click(area.row + 1, kDoubleClick), EFI_UNSUPPORTED);
  EXPECT_EQ(click(area.row, kLeftClick), EFI_UNSUPPORTED);
  Script({u"Vorn", u"VORN"});
  ASSERT_OK(click(area.row, kDoubleClick));
  EXPECT_EQ(firmware.keyboard().unread(), 0);
  EXPECT_EQ(Stored(), engine::EncodePassword(u"VORN", PasswordVariable::kFieldSize));
}

TEST_F(PasswordControlTest, EachRefusalEndsTheDialogWithItsMessageAndStoresNothing) {
  const struct {
    const char* name;
    std::u16string_view installed;
    std::vector<std::u16string_view> lines;  // The last answers the message.
    std::u16string_view message;
  } cases[] = {
      {"wrong current", u"boss", {u"bass", u""}, u"Invalid Password"},
      {"too short", u"", {u"ab", u""}, u"Invalid Input Range"},
      {"mismatch", u"", {u"abcd", u"abce", u""}, u"Invalid Password"},
      {"nothing new and none set", u"", {u"", u""}, u"Invalid Password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Install(c.installed);
    const SecretBytes before = Stored();
    for (const std::u16string_view line : c.lines) Script({line});
    Activate();
    EXPECT_TRUE(Showed(c.message));
    EXPECT_EQ(Stored(), before);
  }
}

TEST_F(PasswordControlTest, TheRightCurrentPasswordAndNothingNewClearsAfterTheQuestion) {
  Install(u"boss");
  // No at the question asks again; Esc there gives up.
  Script({u"BOSS", u""});
  firmware.keyboard().Press(kEscapeKey);  // No.
  firmware.keyboard().Press(kEscapeKey);  // The new password again, left.
  firmware.keyboard().Press(kEnterKey);   // "Invalid Password".
  Activate();
  EXPECT_EQ(Stored(), engine::EncodePassword(u"BOSS", PasswordVariable::kFieldSize));

  Script({u"boss", u"", u""});  // The last Enter is Yes.
  Activate();
  EXPECT_TRUE(Showed(u"Clear Old Password. Continue?"));
  EXPECT_EQ(Stored(), SecretBytes(PasswordVariable::kFieldSize));
}

}  // namespace
}  // namespace vorn::post
