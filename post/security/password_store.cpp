#include "post/security/password_store.h"

#include "engine/flow/passwords.h"
#include "engine/forms/ifr/accessors.h"
#include "engine/forms/questions.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/control_values.h"
#include "engine/variables/password_encoding.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/scope.h"
#include "platform/base/text.h"
#include "post/security/drive_security.h"

namespace vorn::post {
namespace {

SecretBytes PlainBytes(std::u16string_view text, size_t width) {
  SecretBytes bytes(width);
  const auto source = AsBytes(text);
  std::copy_n(source.begin(), std::min(source.size(), width), bytes.begin());
  return bytes;
}

SecretBytes StoredForm(const engine::ControlInfo& control, std::u16string_view text) {
  const size_t width = engine::GetControlStorageWidth(control);
  if (engine::IsPasswordVariableControl(control)) return engine::EncodePassword(text, width);
  return PlainBytes(text, width);
}

void TellOwner(const engine::ControlInfo& control) {
  RefreshHddSecurityStatus();
  if (control.flags.Has(ControlFlag::kInteractive) && control.handle) {
    // The password is stored already; the driver is only told of it.
    IgnoreError(engine::CallControlCallback(control, engine::EngineAction::kChange));
  }
}

}  // namespace

bool IsDrivePasswordControl(const engine::ControlInfo& control) {
  return control.variable_index == VariableIndex::kDriveSecurity;
}

void PreparePasswordText(const engine::ControlInfo& control, SecretText& text) {
  if (control.variable_index != VariableIndex::kPasswords && !IsDrivePasswordControl(control))
    return;
  for (char16_t& character : text.characters()) character = ToAsciiUpper(character);
}

bool IsPasswordInstalled(const engine::ControlInfo& control) {
  if (IsDrivePasswordControl(control)) return !IsError(CheckHddPasswordControl(control, {}, false));
  return engine::IsPasswordSet(control);
}

bool CurrentPasswordMatches(const engine::ControlInfo& control, SecretText& typed) {
  if (IsDrivePasswordControl(control))
    return !IsError(CheckHddPasswordControl(control, typed.characters(), true));
  return engine::CheckPasswordMatch(control, typed.view());
}

size_t MinimumPasswordLength(const engine::ControlInfo& control) {
  return engine::GetMinimumValue(engine::Opcode(control.opcode));
}

size_t MaximumPasswordLength(const engine::ControlInfo& control) {
  return engine::GetMaximumValue(engine::Opcode(control.opcode));
}

bool StorePasswordText(const engine::ControlInfo& control, SecretText& text) {
  // The typed text is the driver's to see in its callback, and is forgotten once that has run.
  const ScopeExit forget([] { engine::SavePreviousString(nullptr); });
  engine::SavePreviousString(&control, text.view());
  engine::SavePreviousValue(&control);
  if (IsDrivePasswordControl(control)) {
    // Only the drive keeps a drive's password.
    if (IsError(SetHddPasswordControl(control, text.characters()))) return false;
  } else if (IsError(engine::SetVariableValue(control.variable_index,
                                              engine::GetQuestionOffset(control),
                                              StoredForm(control, text.view())))) {
    return false;
  }
  TellOwner(control);
  return true;
}

}  // namespace vorn::post
