#include "engine/flow/passwords.h"

#include "engine/flow/flow_state.h"
#include "engine/flow/hooks.h"
#include "engine/flow/post_flow_protocol.h"
#include "engine/forms/questions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/ports.h"
#include "engine/variables/shown_state.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/build_settings.h"
#include "platform/base/text.h"
#include "platform/uefi/services.h"

namespace vorn::engine {
namespace {

constexpr uint32_t kAttempts = 3;
// Without a keyboard to wait for, a locked machine looks for one again after this.
constexpr std::chrono::milliseconds kKeyRetryPause{10};

using Field = std::vector<char16_t, WipingAllocator<char16_t>>;

bool IsBlank(ByteSpan field) {
  return std::ranges::all_of(field, [](uint8_t byte) { return byte == 0; });
}

Field FieldOf(std::u16string_view text, size_t size) {
  Field field(text.begin(), text.end());
  field.resize(size / sizeof(char16_t));
  return field;
}

SecretBytes BytesOf(const Field& field, size_t size) {
  SecretBytes bytes(size);
  std::ranges::copy(AsBytes(field), bytes.begin());
  return bytes;
}

SecretBytes StoredPassword(const ControlInfo& control) {
  SecretBytes stored(GetQuestionWidth(control.opcode));
  IgnoreError(GetVariableValue(control.variable_index, GetQuestionOffset(control), stored));
  return stored;
}

// Keys are still taken, so that the firmware can act on Ctrl+Alt+Del.
[[noreturn]] void LockMachine() {
  while (true) {
    auto* keyboard = uefi::SystemTable().ConIn;
    size_t index = 0;
    if (!keyboard || IsError(uefi::Boot().WaitForEvent(1, &keyboard->WaitForKey, &index))) {
      uefi::Stall(kKeyRetryPause);
    }
    EFI_INPUT_KEY key;
    if (keyboard) IgnoreError(keyboard->ReadKeyStroke(keyboard, &key));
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
  Flow().access_level = level;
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

SecretBytes EncodePassword(std::u16string_view text, size_t size) {
  Field field = FieldOf(text, size);
  std::ranges::transform(field, field.begin(), ToAsciiUpper<char16_t>);
  if (!text.empty()) RunHookWithArgs(PasswordEncodeHook, ScramblePassword, field);
  return BytesOf(field, size);
}

void ScramblePassword(std::span<char16_t> field) {
  for (size_t i = 0; i < field.size(); ++i) {
    const auto key = static_cast<char16_t>((i + 1) * Settings().password_multiplier);
    field[i] = ToAsciiUpper(field[i]) ^ key;
  }
}

bool PromptPostPassword() {
  if (Flow().access_level != AccessLevel::kNone) return false;
  if (!GetPasswordsInstalled().Has(InstalledPassword::kUser)) return false;
  DemandPassword(PasswordPromptKind::kAtPost);
  return true;
}

void CheckSetupPassword() {
  if (Flow().access_level != AccessLevel::kNone) return;
  if (GetPasswordsInstalled().Has(InstalledPassword::kAdministrator)) {
    return DemandPassword(PasswordPromptKind::kAtSetupEntry);
  }
  Flow().access_level = AccessLevel::kAdministrator;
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
  return stored == BytesOf(FieldOf(entered, stored.size()), stored.size());
}

}  // namespace vorn::engine
