#include "engine/flow/passwords.h"

#include "engine/core/flow_state.h"
#include "engine/flow/post_flow_protocol.h"
#include "engine/forms/questions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/ports.h"
#include "engine/variables/shown_state.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/text.h"
#include "platform/uefi/console.h"
#include "platform/uefi/event.h"
#include "platform/uefi/services.h"

namespace vorn::engine {
namespace {

constexpr uint32_t kAttempts = 3;
// Without a keyboard to wait for, a locked machine looks for one again after this.
constexpr std::chrono::milliseconds kKeyRetryPause{10};

bool IsBlank(ByteSpan field) {
  return std::ranges::all_of(field, [](uint8_t byte) { return byte == 0; });
}

SecretBytes StoredPassword(const ControlInfo& control) {
  SecretBytes stored(GetQuestionWidth(control.opcode));
  // A password that cannot be read compares as the empty one.
  IgnoreError(GetVariableValue(control.variable_index, GetQuestionOffset(control), stored));
  return stored;
}

// Keys are still taken, so that the firmware can act on Ctrl+Alt+Del.
[[noreturn]] void LockMachine() {
  while (true) {
    const auto keyboard = uefi::TextInput::Console();
    if (!keyboard || IsError(uefi::WaitFor(keyboard.WaitEvent()))) {
      uefi::Stall(kKeyRetryPause);
    }
    // The key is only taken out of the way; which key it was does not matter.
    if (keyboard) IgnoreError(keyboard.ReadKey());
  }
}

void DemandPassword(PasswordPromptKind kind) {
  AccessLevel level = AccessLevel::kNone;
  if (const auto module = LocatePostUiOverride()) {
    uint64_t attempts = kAttempts;
    level = AccessLevel{(*module)->PromptPassword(kind, &attempts, 0)};
  } else {
    level = Port<PromptPort>().PromptSystemPassword(kAttempts);
  }
  if (level != AccessLevel::kUser && level != AccessLevel::kAdministrator) LockMachine();
  Flow().GrantAccess(level);
  NoteShownChange();
}

}  // namespace

Result<PasswordVariable> GetPasswordVariable() {
  Bytes value = GetCachedVariable(VariableIndex::kPasswords);
  if (value.size() != sizeof(PasswordVariable)) {
    value = TRY(ReadVariableByIndex(VariableIndex::kPasswords));
  }
  if (value.size() != sizeof(PasswordVariable)) return EFI_BAD_BUFFER_SIZE;
  return ByteReader(value).Read<PasswordVariable>();
}

Flags<InstalledPassword> GetPasswordsInstalled() {
  const PasswordVariable variable = GetPasswordVariable().ValueOr({});
  Flags<InstalledPassword> installed;
  installed.Set(InstalledPassword::kUser, !IsBlank(variable.user));
  installed.Set(InstalledPassword::kAdministrator, !IsBlank(variable.administrator));
  return installed;
}

bool PromptPostPassword() {
  if (Flow().access_level() != AccessLevel::kNone) return false;
  if (!GetPasswordsInstalled().Has(InstalledPassword::kUser)) return false;
  DemandPassword(PasswordPromptKind::kAtPost);
  return true;
}

void CheckSetupPassword() {
  if (Flow().access_level() != AccessLevel::kNone) return;
  if (GetPasswordsInstalled().Has(InstalledPassword::kAdministrator)) {
    return DemandPassword(PasswordPromptKind::kAtSetupEntry);
  }
  Flow().GrantAccess(AccessLevel::kAdministrator);
  NoteShownChange();
  Port<PromptPort>().SetSystemAccess(AccessLevel::kAdministrator);
}

bool IsPasswordSet(const ControlInfo& control) {
  const SecretBytes stored = StoredPassword(control);
  if (IsPasswordVariableControl(control)) return !IsBlank(stored);
  return ByteReader(stored).Read<char16_t>().ValueOr(0) != 0;
}

bool CheckPasswordMatch(const ControlInfo& control, std::u16string_view entered) {
  const SecretBytes stored = StoredPassword(control);
  if (IsPasswordVariableControl(control)) return stored == EncodePassword(entered, stored.size());
  return stored == PlainPasswordField(entered, stored.size());
}

}  // namespace vorn::engine
