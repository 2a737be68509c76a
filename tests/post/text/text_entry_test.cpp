// String and password questions of a driver's form in the text setup.

#include "engine/forms/questions.h"
#include "post/text/app/password_control.h"
#include "post/text/app/text_entry_controls.h"
#include "tests/post/text/question_fixture.h"

namespace vorn::post {
namespace {

using namespace tools::forms;

// Edits a string and a password question through their controls and compares the driver's stored
// bytes with what was typed. A test fills both fields with Open, makes a focused control, and
// queues the keys for the editor or dialog on the firmware's keyboard. The Enter then passed to
// the control starts the edit, which reads that queue, so keys must be queued before it.
struct Names {
  char16_t label[8];
  char16_t secret[6];
};
const Store<Names> kNames{{.name = u"Names", .guid = "0C7D2E94-6B18-4A35-9F02-E4B71D8A5C36"_guid}};

class TextEntryTest : public test::EngineTest {
 protected:
  TextEntryTest() {
    EXPECT_OK(AllocateScreenBuffers());
    SetScreenSize(kMaxScreenColumns, kMaxScreenRows);
  }

  // Values hold both fields in order, 16 bytes of label and then 12 of secret, 28 in all. They are
  // put in the driver's buffer before the setup opens.
  void Open(Bytes values) {
    AddDriver(
        FormSetOf(
            {String{.prompt = "Label", .storage = kNames[&Names::label], .minimum_length = 3},
             Password{.prompt = "Secret", .storage = kNames[&Names::secret], .minimum_length = 2}}))
        .buffers[u"Names"] = std::move(values);
    OpenSetup();
  }

  // Nothing reads the keys here; they wait, with a closing Enter, until a control starts its edit.
  void Type(std::u16string_view text) {
    for (char16_t c : text) firmware.keyboard().Press(test::CharacterKey(c));
    firmware.keyboard().Press(test::kEnterKey);
  }

  // Reads through the engine at the question's own variable and offset, not from the control, so
  // it shows what was really written. Passing the field's full size brings the bytes after the
  // text into the comparison.
  static Bytes Stored(std::u16string_view prompt, size_t size) {
    const engine::ControlInfo& control = Control(prompt);
    Bytes bytes(size);
    EXPECT_OK(engine::GetVariableValue(control.variable_index, engine::GetQuestionOffset(control),
                                       bytes));
    return bytes;
  }

  // Each character goes low byte first and the rest stays zero: "New" in 16 bytes is 4E 00 65 00
  // 77 00 and ten zeros. The size must be at least twice the text's length.
  static Bytes Ucs2(std::u16string_view text, size_t size) {
    Bytes bytes(size, 0);
    for (size_t i = 0; i < text.size(); ++i) {
      bytes[2 * i] = static_cast<uint8_t>(text[i]);
      bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    return bytes;
  }
};

TEST_F(TextEntryTest, AStringIsStoredZeroPaddedAndATooShortOneIsRefused) {
  // Eight characters fill the label's 16 bytes, which leaves no terminating zero inside the field.
  Open(Ucs2(u"Old name", 28));
  auto label = test::MakeQuestion<StringControl>(u"Label", 20);
  EXPECT_EQ(label->Value(), u"Old name");

  firmware.keyboard().Press(test::kEscapeKey);
  ASSERT_OK(test::PressKey(*label, u'\r'));
  EXPECT_EQ(label->Value(), u"Old name") << "Esc leaves it";

  // Backspace the old text away, type two characters: too short; the box is answered.
  for (int i = 0; i < 8; ++i) firmware.keyboard().Press(test::CharacterKey(CHAR_BACKSPACE));
  Type(u"ab");
  firmware.keyboard().Press(test::kEnterKey);
  // A refused text ends in EFI_ABORTED, while leaving with Esc above counts as success.
  EXPECT_EQ(test::PressKey(*label, u'\r'), EFI_ABORTED);
  EXPECT_NE(firmware.console().sent.find(u"Invalid Input Range"), std::u16string::npos);
  EXPECT_EQ(label->Value(), u"Old name");

  // The refusal kept the old text, so the editor starts with its eight characters again.
  for (int i = 0; i < 8; ++i) firmware.keyboard().Press(test::CharacterKey(CHAR_BACKSPACE));
  Type(u"New");
  ASSERT_OK(test::PressKey(*label, u'\r'));
  EXPECT_EQ(Stored(u"Label", 16), Ucs2(u"New", 16)) << "no bytes of the old text stay behind";
}

// Focused and empty, a string question's prompt is white; with a text, or unfocused, it is blue.
TEST_F(TextEntryTest, AFocusedEmptyStringShowsByItsPromptsColour) {
  Open(Ucs2(u"", 28));
  auto label = test::MakeQuestion<StringControl>(u"Label", 20);
  // Draws anew on each call, since the colour is chosen while drawing, and reads the control's
  // first cell, where the prompt starts.
  const auto prompt_attribute = [&] {
    (void)label->Draw();
    return TextScreen().active[CellIndex(label->area().column, label->area().row)].attribute;
  };
  EXPECT_EQ(prompt_attribute(), TextAttribute(EFI_WHITE, EFI_LIGHTGRAY));
  label->SetFocus(false);
  EXPECT_EQ(prompt_attribute(), TextAttribute(EFI_BLUE, EFI_LIGHTGRAY));
  label->SetFocus(true);
  // Three characters just meet the minimum length. The control is focused again, so the blue that
  // follows comes from the text and not from lost focus.
  Type(u"Abc");
  ASSERT_OK(test::PressKey(*label, u'\r'));
  EXPECT_EQ(prompt_attribute(), TextAttribute(EFI_BLUE, EFI_LIGHTGRAY));
}

TEST_F(TextEntryTest, APasswordOfADriversStorageIsStoredAsTypedAtItsFullSize) {
  // Sixteen zero bytes stand for an empty label and put the secret at its offset.
  Bytes values(16, 0);
  Bytes secret = Ucs2(u"xyzzy", 12);
  values.insert(values.end(), secret.begin(), secret.end());
  Open(values);
  auto password = test::MakeQuestion<PasswordControl>(u"Secret", 20);

  // The lines typed into the dialog's boxes, and an Enter for the error box that ends it early.
  const struct {
    std::vector<std::u16string_view> lines;
    bool refused;
    std::u16string_view stored;
  } attempts[] = {
      {{u"wrong"}, true, u"xyzzy"},                // The current password comes first.
      {{u"xyzzy", u"ab", u"ac"}, true, u"xyzzy"},  // The confirmation differs.
      {{u"xyzzy", u"ab", u"ab"}, false, u"ab"},
  };
  // The attempts share one control and one store, so their order matters: a refused one must leave
  // the old password in place for the next to give as the current one, and the accepted one comes
  // last.
  for (const auto& [lines, refused, stored] : attempts) {
    for (std::u16string_view line : lines) Type(line);
    if (refused) firmware.keyboard().Press(test::kEnterKey);
    ASSERT_OK(test::PressKey(*password, u'\r'));
    EXPECT_EQ(Stored(u"Secret", 12), Ucs2(stored, 12));
    // An empty queue shows that the dialog asked for just these lines. The first attempt is seven
    // keys: five letters, their Enter, and one for the error box.
    EXPECT_EQ(firmware.keyboard().unread(), 0u);
  }
}

}  // namespace
}  // namespace vorn::post
