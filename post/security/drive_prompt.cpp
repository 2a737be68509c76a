#include "post/security/drive_prompt.h"

#include "engine/flow/post_flow.h"
#include "engine/strings/hii_strings.h"
#include "platform/uefi/console.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"
#include "post/text/password_prompt.h"
#include "post/text/popup.h"
#include "post/text/text_drawing.h"
#include "resources/strings/drives.h"
#include "resources/strings/prompts.h"

namespace vorn::post {
namespace {

constexpr uint32_t kUserAttempts = 3;
constexpr uint32_t kAllAttempts = 5;
constexpr uint8_t kDoneAttribute = TextAttribute(EFI_WHITE, EFI_BLACK);

using Line = SecretText;

void ResetInput() {
  if (const auto input = uefi::TextInput::Console()) input.Reset();
}

// The password window of the POST, titled with the drive's name: a prompt above the input line and
// a hint below it.
class PromptBox {
 public:
  // Wide enough for the message `sized_for` as well as for the input line.
  PromptBox(EFI_STRING_ID title, EFI_STRING_ID sized_for)
      : field_(DrawPasswordWindow(title, Width(sized_for))) {}

  void ShowLines(std::u16string_view above, std::u16string_view below) {
    // A platform module's window may put the line at the top.
    const size_t first = field_.row > 0 ? field_.row - 1 : field_.row;
    if (first < field_.row) DrawStringAt(field_.column, first, above, kKeepAttribute);
    DrawStringAt(field_.column, field_.row + 1, below, kKeepAttribute);
    MarkRowsDirty(first, field_.row + 1);
    FlushScreen();
  }

  // EFI_ABORTED on Esc.
  EFI_STATUS ReadMasked(Line& line) { return ReadPasswordLine(line, kHddPasswordLength, field_); }

  void ShowAndWait(EFI_STRING_ID message) {
    ShowPasswordError(field_, Width(message), message, true);
  }

  static size_t Width(EFI_STRING_ID message) {
    return std::max(TextCells(engine::OwnText(message)), kHddPasswordLength);
  }

 private:
  PasswordField field_;
};

std::u16string Text(EFI_STRING_ID id) { return engine::OwnText(id); }

bool AttemptsExpired(HddSecurityDevice& drive) {
  const auto status = ReadSecurityStatus(*drive.protocol);
  return status && (*status & ToUnderlying(HddSecurityStatus::kAttemptsExpired)) != 0;
}

enum class Outcome : uint8_t { kUnlocked, kExpired, kUserFailed, kLocked };

Outcome AskUser(PromptBox& box, HddSecurityDevice& drive, uint32_t& attempt, Line& line) {
  for (; attempt < kUserAttempts; ++attempt) {
    if (AttemptsExpired(drive)) return Outcome::kExpired;
    box.ShowLines(Text(strings::kEnterUserPasswordPrompt), Text(strings::kMasterPasswordHint));
    if (box.ReadMasked(line) == EFI_ABORTED) break;
    if (!IsError(UnlockHddWithPassword(line.characters(), drive, true))) return Outcome::kUnlocked;
    box.ShowAndWait(strings::kInvalidPasswordMessage);
  }
  return Outcome::kUserFailed;
}

Outcome AskMaster(EFI_STRING_ID title, HddSecurityDevice& drive, uint32_t& attempt, Line& line) {
  ClearScreen();
  PromptBox box(title, strings::kEnterMasterPasswordPrompt);
  for (; attempt < kAllAttempts; ++attempt) {
    if (AttemptsExpired(drive)) return Outcome::kExpired;
    box.ShowLines(Text(strings::kEnterMasterPasswordPrompt), u"");
    if (box.ReadMasked(line) == EFI_ABORTED) break;
    if (!IsError(UnlockHddWithPassword(line.characters(), drive, false))) {
      return Outcome::kUnlocked;
    }
    if (attempt + 1 < kAllAttempts) box.ShowAndWait(strings::kInvalidPasswordMessage);
  }
  return Outcome::kLocked;
}

// In a box of its own, which is wider than the prompt's.
void ShowPowerCycleMessage(EFI_STRING_ID title) {
  PromptBox(title, strings::kDrivePowerCycleMessage).ShowAndWait(strings::kDrivePowerCycleMessage);
}

Outcome Ask(HddSecurityDevice& drive, EFI_STRING_ID title) {
  PromptBox box(title, strings::kMasterPasswordHint);
  Line line;
  uint32_t attempt = 0;
  const Outcome user = AskUser(box, drive, attempt, line);
  if (user == Outcome::kExpired) ShowPowerCycleMessage(title);
  if (user != Outcome::kUserFailed) return user;
  const auto flags = ReadPasswordFlags(*drive.protocol);
  if (!flags) return Outcome::kLocked;
  if ((*flags & kHddMasterPasswordAllowed) == 0) return Outcome::kUserFailed;
  const Outcome master = AskMaster(title, drive, attempt, line);
  if (master == Outcome::kExpired) ShowPowerCycleMessage(title);
  return master;
}

}  // namespace

void PromptHddPassword(HddSecurityDevice& drive) {
  engine::RunPostTick();
  ResetInput();
  uefi::PulseProtocolGuid(kHddPromptStartGuid);
  // The drive's name is one of the driver's own strings.
  const EFI_STRING_ID title = drive.display_name;
  if (Ask(drive, title) == Outcome::kLocked) {
    PromptBox(title, strings::kDriveLockedMessage).ShowAndWait(strings::kDriveLockedMessage);
    uefi::ReportStatusCode(EFI_MAJOR_ERROR_CODE, kInvalidDrivePasswordCode);
  }
  uefi::PulseProtocolGuid(kHddPromptEndGuid);
  if (const auto output = uefi::TextOutput::Console()) {
    output.Reset();
    output.SetAttribute(kDoneAttribute);
    output.Clear();
  }
}

}  // namespace vorn::post
