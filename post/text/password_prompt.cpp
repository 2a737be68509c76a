#include "post/text/password_prompt.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/flow/passwords.h"
#include "engine/flow/post_flow.h"
#include "engine/flow/post_flow_protocol.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/shown_state.h"
#include "platform/base/text.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/console.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/variable.h"
#include "post/core/graphics_screen.h"
#include "post/text/popup.h"
#include "post/text/text_input.h"
#include "post/text/text_screen.h"
#include "resources/strings/prompts.h"

namespace vorn::post {
namespace {

using engine::AccessLevel;
using engine::InstalledPassword;

constexpr EFI_GUID kPromptStartGuid = "073E7E01-2611-4E85-B896-A3B6767CBA00"_guid;
constexpr EFI_GUID kUserAccessGuid = "AB1404CA-4801-4208-98BF-30D521DAD4D3"_guid;
constexpr EFI_GUID kAdministratorAccessGuid = "541D5A75-95EE-43C7-9E5D-2394DC486249"_guid;
constexpr EFI_GUID kPromptFailedGuid = "D69240C0-DD40-4F2D-9863-4848DA6E615F"_guid;
constexpr EFI_GUID kPromptEndGuid = "B9B038B0-E2B6-4AAB-9435-4165ECFED032"_guid;

constexpr uint32_t kPromptStartCode = 0x03051006;
constexpr uint32_t kPromptFailedCode = 0x03051001;

constexpr size_t kMaxPasswordLength = PasswordVariable::kMaxLength;
constexpr size_t kMinFieldWidth = 20;
constexpr size_t kFieldMargin = 4;
constexpr size_t kTitleMargin = 6;
constexpr size_t kWindowRows = 4;  // Frame, field, and a blank under it, besides the title.
constexpr uint8_t kWindowAttribute = TextAttribute(EFI_WHITE, EFI_BLUE);
constexpr uint8_t kFieldAttribute = TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);

SecretBytes BytesOf(const SecretText& text) {
  SecretBytes bytes(PasswordVariable::kFieldSize);
  const auto source = AsBytes(text.view());
  std::copy_n(source.begin(), std::min(source.size(), bytes.size()), bytes.begin());
  return bytes;
}

bool Equals(const SecretBytes& candidate, const uint8_t (&stored)[PasswordVariable::kFieldSize]) {
  return std::ranges::equal(candidate, stored);
}

void SetCursor(size_t column, size_t row, bool visible) {
  const auto console = uefi::TextOutput::Console();
  if (!console) return;
  console.SetCursorPosition(column, row);
  console.EnableCursor(visible);
}

void DrawTyped(PasswordField field, size_t length, size_t max_length) {
  std::u16string shown(length, u'*');
  shown.resize(max_length, u' ');
  DrawStringAt(field.column, field.row, shown, kKeepAttribute);
  MarkRowsDirty(field.row, field.row);
  FlushScreen();
  SetCursor(field.column + std::min(length, max_length - 1), field.row, true);
}

// The platform's module, where it draws the password window itself.
template <auto Member>
auto* OverrideOf() {
  const auto module = engine::LocatePostUiOverride();
  return module ? (*module)->*Member : nullptr;
}

AccessLevel GrantedLevel(AccessLevel matched, Flags<InstalledPassword> installed) {
  const auto bits = ToUnderlying(matched) & installed.raw();
  if (bits == 0) return AccessLevel::kNone;
  // Without an administrator's password the user's one opens everything.
  if (!installed.Has(InstalledPassword::kAdministrator)) return AccessLevel::kAdministrator;
  return AccessLevel{bits};
}

}  // namespace

PasswordField DrawPasswordWindow(EFI_STRING_ID title_id, size_t min_width) {
  if (auto* draw = OverrideOf<&PostUiOverrideProtocol::DrawPasswordBox>()) {
    uint64_t column = 0;
    uint64_t row = 0;
    // The board's own box places itself; without an answer the field starts at the corner.
    IgnoreError(draw(title_id, min_width, &column, &row));
    return {column, row};
  }
  const std::u16string title = engine::OwnText(title_id);
  SetConsoleMode(EfiConsoleControlScreenText);
  const auto size = QueryConsoleSize();
  if (!size) {
    SetScreenSize(kFallbackScreenColumns, kFallbackScreenRows);
  } else {
    // Even at the size it has: the console places its grid for the graphics mode it last set, and
    // setup may have changed the mode since (from 800x600 to 1024x768 the grid stays in the top
    // left corner). Setting the text mode afresh has the console lay it out in the middle again;
    // one that will not keeps the grid where it was, which still shows the box.
    IgnoreError(SetTextMode());
  }
  ClearGraphicsScreen();
  FlushScreen();

  const size_t columns = ScreenColumns();
  size_t width = std::max(min_width + kFieldMargin, TextCells(title) + kTitleMargin);
  size_t title_lines = 1;
  if (width >= columns - 2) {
    title_lines = (width + columns - 3) / (columns - 2);
    width = columns - 2;
  }
  const size_t row = (ScreenRows() - kWindowRows - 1) / 2;
  const CellRect window{(columns - width - 2) / 2, row, width, title_lines + kWindowRows};
  FillRect(window, kWindowAttribute);
  DrawBox(window);
  if (title_lines == 1) {
    // A blank on each side keeps the title apart from the frame's line.
    DrawStringAt(window.column + 1, row, u" " + std::u16string(title) + u" ", kKeepAttribute);
  } else {
    DrawWrappedText({window.column + 2, row, width - 3, title_lines}, title, kKeepAttribute);
  }
  const PasswordField field{(columns - width) / 2 + 1, row + title_lines + 1};
  MarkRowsDirty(row, field.row + 2);
  FlushScreen();
  return field;
}

EFI_STATUS ReadPasswordLine(SecretText& typed, size_t max_length, PasswordField field) {
  typed.Clear();
  if (auto* read = OverrideOf<&PostUiOverrideProtocol::ReadPasswordLine>()) {
    std::vector<char16_t, WipingAllocator<char16_t>> line(max_length + 1, u'\0');
    const EFI_STATUS status = read(line.data(), max_length, field.column, field.row);
    for (size_t i = 0; i < max_length && line[i] != 0 && !IsError(status); ++i)
      typed.Append(line[i]);
    return status;
  }
  FillRect({field.column, field.row, max_length, 1}, kFieldAttribute);
  MarkRowsDirty(field.row, field.row);
  FlushScreen();
  SetCursor(field.column, field.row, true);
  while (true) {
    KeyRecord key;
    TRY(WaitForKey(key));
    if (key.scan_code == SCAN_ESC && key.character == 0) {
      ResetKeyboard();
      typed.Clear();
      return EFI_ABORTED;
    }
    if (key.character == CHAR_CARRIAGE_RETURN) {
      ResetKeyboard();
      return EFI_SUCCESS;
    }
    if (key.character == CHAR_BACKSPACE) {
      typed.RemoveLast();
    } else if (key.character >= u' ' && key.character <= u'~') {
      if (typed.size() < max_length) typed.Append(key.character);
    } else if (key.character == 0 && key.scan_code == SCAN_NULL) {
      engine::RunHook(engine::TextEditHook);
    }
    DrawTyped(field, typed.size(), max_length);
  }
}

void ShowPasswordError(PasswordField field, size_t width, EFI_STRING_ID message_id, bool wait) {
  if (auto* show = OverrideOf<&PostUiOverrideProtocol::DrawPasswordLine>()) {
    // The board's own line has no one to tell of a failure; the prompt goes on.
    IgnoreError(show(width, message_id, field.column, field.row, wait));
    return;
  }
  const std::u16string message = engine::OwnText(message_id);
  FillRect({field.column, field.row, width, 1}, kWindowAttribute);
  DrawStringAt(field.column, field.row, message, kKeepAttribute);
  MarkRowsDirty(field.row >= 2 ? field.row - 2 : 0, field.row + 2);
  FlushScreen();
  if (!wait) return;
  KeyRecord key;
  while (WaitForKey(key) == EFI_SUCCESS && key.character != CHAR_CARRIAGE_RETURN) {
  }
  DrawStringAt(field.column, field.row, std::u16string(TextCells(message), u' '), kKeepAttribute);
  MarkRowsDirty(field.row, field.row);
  FlushScreen();
}

AccessLevel MatchPassword(const SecretText& typed) {
  const auto stored = engine::GetPasswordVariable();
  if (!stored) return AccessLevel::kNone;
  const SecretBytes encoded = engine::EncodePassword(typed.view(), PasswordVariable::kFieldSize);
  SecretText upper = typed;
  for (char16_t& c : upper.characters()) c = ToAsciiUpper(c);
  const SecretBytes plain = BytesOf(upper);
  const auto matches = [&](const uint8_t(&field)[PasswordVariable::kFieldSize]) {
    return Equals(plain, field) || Equals(encoded, field);
  };
  if (matches(stored->administrator)) return AccessLevel::kAdministrator;
  if (matches(stored->user)) return AccessLevel::kUser;
  return AccessLevel::kNone;
}

void SetSystemAccess(AccessLevel level) {
  engine::Flow().GrantAccess(level);
  engine::NoteShownChange();
  if (level == AccessLevel::kNone) return;
  const uint8_t user_only = level == AccessLevel::kUser ? 1 : 0;
  // The flow state holds the level that setup goes by; the variable only tells the board.
  IgnoreError(uefi::SetVariable(kSystemAccessVariable, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                AsBytes(user_only)));
}

AccessLevel PromptSystemPassword(uint32_t& attempts) {
  uefi::PulseProtocolGuid(kPromptStartGuid);
  uefi::ReportStatusCode(EFI_PROGRESS_CODE, kPromptStartCode);
  engine::RunPostTick();
  ResetKeyboard();
  const TextScreenBuffer under = TextScreen().active;

  const size_t min_width =
      std::max(kMinFieldWidth, TextCells(engine::OwnText(strings::kInvalidPasswordMessage)));
  const PasswordField field = DrawPasswordWindow(strings::kEnterPasswordTitle, min_width);
  const Flags<InstalledPassword> installed = engine::GetPasswordsInstalled();

  AccessLevel level = AccessLevel::kNone;
  SecretText typed;
  while (attempts != 0) {
    const EFI_STATUS read = ReadPasswordLine(typed, kMaxPasswordLength, field);
    if (read == EFI_ABORTED) continue;
    if (IsError(read)) break;
    level = GrantedLevel(MatchPassword(typed), installed);
    typed.Clear();
    if (level != AccessLevel::kNone) break;
    ShowPasswordError(field, kMaxPasswordLength, strings::kInvalidPasswordMessage, attempts != 1);
    --attempts;
  }

  if (level != AccessLevel::kNone) {
    ClearScreen();
    FlushScreen();
    SetSystemAccess(level);
    uefi::PulseProtocolGuid(level == AccessLevel::kUser ? kUserAccessGuid
                                                        : kAdministratorAccessGuid);
  } else {
    uefi::PulseProtocolGuid(kPromptFailedGuid);
    uefi::ReportStatusCode(EFI_MAJOR_ERROR_CODE, kPromptFailedCode);
    ShowPasswordError(field, kMaxPasswordLength, strings::kInvalidPasswordMessage, false);
  }
  uefi::PulseProtocolGuid(kPromptEndGuid);
  TextScreen().active = under;
  return level;
}

}  // namespace vorn::post
