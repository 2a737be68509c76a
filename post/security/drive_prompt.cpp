#include "post/security/drive_prompt.h"

#include "engine/flow/post_flow.h"
#include "engine/strings/hii_strings.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"
#include "post/text/text_drawing.h"
#include "resources/strings/drives.h"
#include "resources/strings/prompts.h"

namespace vorn::post {
namespace {

constexpr uint32_t kUserAttempts = 3;
constexpr uint32_t kAllAttempts = 5;
constexpr uint8_t kBoxAttribute = TextAttribute(EFI_WHITE, EFI_BLUE);
constexpr uint8_t kFieldAttribute = TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
constexpr uint8_t kDoneAttribute = TextAttribute(EFI_WHITE, EFI_BLACK);
constexpr size_t kBoxMargin = 4;
constexpr size_t kBoxHeight = 5;
constexpr char16_t kEnter = u'\r';
constexpr char16_t kBackspace = u'\b';
constexpr char16_t kMask = u'*';

using Line = SecretText;

EFI_INPUT_KEY WaitForKey() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = uefi::SystemTable().ConIn;
  EFI_INPUT_KEY key{};
  while (IsError(input->ReadKeyStroke(input, &key))) {
    size_t index = 0;
    IgnoreError(uefi::Boot().WaitForEvent(1, &input->WaitForKey, &index));
  }
  return key;
}

void ResetInput() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = uefi::SystemTable().ConIn;
  if (input) IgnoreError(input->Reset(input, false));
}

// A box in the middle of the text screen with a title, a prompt above the input field and a hint
// below it.
class PromptBox {
 public:
  PromptBox(std::u16string_view title, size_t text_width) {
    const size_t columns = ScreenColumns();
    const size_t rows = ScreenRows();
    area_.width = std::min(std::max(text_width, title.size()) + kBoxMargin, columns - 2);
    area_.height = kBoxHeight;
    area_.column = (columns - area_.width) / 2;
    area_.row = rows > kBoxHeight ? (rows - kBoxHeight) / 2 : 0;
    FillRect(area_, kBoxAttribute);
    DrawBox(area_);
    DrawAlignedString(area_.column, area_.column + area_.width, area_.row, TextAlignment::kCenter,
                      title, kKeepAttribute);
    Flush();
  }

  void ShowLines(std::u16string_view above, std::u16string_view below) {
    FillRect(Inner(), kBoxAttribute);
    DrawStringAt(InputColumn(), InputRow() - 1, above, kKeepAttribute);
    DrawStringAt(InputColumn(), InputRow() + 1, below, kKeepAttribute);
    Flush();
  }

  // EFI_ABORTED on Esc.
  EFI_STATUS ReadMasked(Line& line) {
    line.Clear();
    ResetInput();
    while (true) {
      DrawField(line.size());
      const EFI_INPUT_KEY key = WaitForKey();
      if (key.ScanCode == SCAN_ESC) {
        line.Clear();
        ResetInput();
        return EFI_ABORTED;
      }
      if (key.UnicodeChar == kEnter) {
        ResetInput();
        return EFI_SUCCESS;
      }
      if (key.UnicodeChar == kBackspace) {
        line.RemoveLast();
      } else if (key.UnicodeChar >= u' ' && key.UnicodeChar <= u'~' &&
                 line.size() < kHddPasswordLength) {
        line.Append(key.UnicodeChar);
      }
    }
  }

  void ShowAndWait(std::u16string_view message) {
    FillRect(Inner(), kBoxAttribute);
    DrawStringAt(InputColumn(), InputRow(), message, kKeepAttribute);
    Flush();
    while (WaitForKey().UnicodeChar != kEnter) {
    }
  }

 private:
  CellRect Inner() const {
    return {area_.column + 1, area_.row + 1, area_.width - 2, area_.height - 2};
  }
  size_t InputColumn() const { return area_.column + 2; }
  size_t InputRow() const { return area_.row + 2; }
  size_t FieldWidth() const { return std::min(kHddPasswordLength, area_.width - kBoxMargin); }

  void DrawField(size_t characters) {
    FillRect({InputColumn(), InputRow(), FieldWidth(), 1}, kFieldAttribute);
    DrawStringAt(InputColumn(), InputRow(),
                 std::u16string(std::min(characters, FieldWidth()), kMask), kKeepAttribute);
    Flush();
  }

  void Flush() const {
    MarkRowsDirty(area_.row, area_.row + area_.height - 1);
    FlushScreen();
  }

  CellRect area_;
};

std::u16string Text(EFI_STRING_ID id) { return engine::OwnText(id); }

bool AttemptsExpired(HddSecurityDevice& drive) {
  uint16_t status = 0;
  return !IsError(drive.protocol->ReturnSecurityStatus(drive.protocol, &status)) &&
         (status & ToUnderlying(HddSecurityStatus::kAttemptsExpired)) != 0;
}

enum class Outcome : uint8_t { kUnlocked, kExpired, kUserFailed, kLocked };

Outcome AskUser(PromptBox& box, HddSecurityDevice& drive, uint32_t& attempt, Line& line) {
  for (; attempt < kUserAttempts; ++attempt) {
    if (AttemptsExpired(drive)) return Outcome::kExpired;
    box.ShowLines(Text(strings::kEnterUserPasswordPrompt), Text(strings::kMasterPasswordHint));
    if (box.ReadMasked(line) == EFI_ABORTED) break;
    if (!IsError(UnlockHddWithPassword(line.characters(), drive, true))) return Outcome::kUnlocked;
    box.ShowAndWait(Text(strings::kInvalidPasswordMessage));
  }
  return Outcome::kUserFailed;
}

Outcome AskMaster(std::u16string_view title, HddSecurityDevice& drive, uint32_t& attempt,
                  Line& line) {
  ClearScreen();
  PromptBox box(title, Text(strings::kEnterMasterPasswordPrompt).size());
  for (; attempt < kAllAttempts; ++attempt) {
    if (AttemptsExpired(drive)) return Outcome::kExpired;
    box.ShowLines(Text(strings::kEnterMasterPasswordPrompt), u"");
    if (box.ReadMasked(line) == EFI_ABORTED) break;
    if (!IsError(UnlockHddWithPassword(line.characters(), drive, false))) {
      return Outcome::kUnlocked;
    }
    if (attempt + 1 < kAllAttempts) box.ShowAndWait(Text(strings::kInvalidPasswordMessage));
  }
  return Outcome::kLocked;
}

// In a box of its own, which is wider than the prompt's.
void ShowPowerCycleMessage(std::u16string_view title) {
  const std::u16string message = Text(strings::kDrivePowerCycleMessage);
  PromptBox(title, message.size()).ShowAndWait(message);
}

Outcome Ask(HddSecurityDevice& drive, std::u16string_view title) {
  PromptBox box(title, Text(strings::kMasterPasswordHint).size());
  Line line;
  uint32_t attempt = 0;
  const Outcome user = AskUser(box, drive, attempt, line);
  if (user == Outcome::kExpired) ShowPowerCycleMessage(title);
  if (user != Outcome::kUserFailed) return user;
  uint32_t flags = 0;
  if (IsError(drive.protocol->ReturnIdePasswordFlags(drive.protocol, &flags))) {
    return Outcome::kLocked;
  }
  if ((flags & kHddMasterPasswordAllowed) == 0) return Outcome::kUserFailed;
  const Outcome master = AskMaster(title, drive, attempt, line);
  if (master == Outcome::kExpired) ShowPowerCycleMessage(title);
  return master;
}

}  // namespace

void PromptHddPassword(HddSecurityDevice& drive) {
  engine::RunPostTick();
  ResetInput();
  uefi::SignalProtocolGuid(kHddPromptStartGuid);
  const std::u16string title = engine::HiiText(drive.strings, drive.display_name);
  if (Ask(drive, title) == Outcome::kLocked) {
    PromptBox(title, Text(strings::kDriveLockedMessage).size())
        .ShowAndWait(Text(strings::kDriveLockedMessage));
    uefi::ReportStatusCode(EFI_MAJOR_ERROR_CODE, kInvalidDrivePasswordCode);
  }
  uefi::SignalProtocolGuid(kHddPromptEndGuid);
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* output = uefi::SystemTable().ConOut) {
    IgnoreError(output->Reset(output, false));
    IgnoreError(output->SetAttribute(output, kDoneAttribute));
    IgnoreError(output->ClearScreen(output));
  }
}

}  // namespace vorn::post
