#include "engine/flow/exit_actions.h"

#include "engine/core/hooks.h"
#include "engine/core/notice_box.h"
#include "engine/forms/questions.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/control_values.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/refresh_hold.h"
#include "engine/variables/saving.h"
#include "platform/base/format.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/setup_events.h"

namespace vorn::engine {
namespace {

// The language, the user's own defaults, the drive passwords and the boot pages' working values.
constexpr IndexRange kNeverDefaulted[] = {{1}, {3}, {6}, {9, 10}, {13}, {15}, {24, 25}};

bool Declined(const ConfirmPrompt* prompt) {
  return prompt && !Port<PromptPort>().Confirm(*prompt);
}

// The engine copies a default only when the question's driver leaves that to it.
bool OfferDefaultToDriver(const ControlInfo& control) {
  if (!control.flags.Has(ControlFlag::kInteractive)) return false;
  SavePreviousValue(nullptr);
  return CallControlCallback(control, EngineAction::kDefaultStandard) != EFI_UNSUPPORTED;
}

EFI_STATUS CopyDefault(const ControlInfo& control, ByteSpan defaults) {
  const VariableIndex index = control.variable_index;
  const size_t offset = GetQuestionOffset(control);
  const size_t width = control.type == ControlType::kOrderedList ? control.standard_default.size()
                                                                 : GetQuestionWidth(control.opcode);
  if (width == 0 || IsAmong(index, kNeverDefaulted)) return EFI_SUCCESS;
  const ByteSpan value = TRY(ByteReader(defaults).Slice(offset, width));

  VariableCache& cache = Variables().cache;
  if (index == VariableIndex::kBootOrder || index == VariableIndex::kDriverOrder) {
    cache.Replace(index, ToBytes(defaults));
  } else if (index == VariableIndex::kLegacyDevOrder) {
    cache.Replace(index, TRY(Port<LoadOptionsPort>().SortLegacyDevOrder(defaults)));
  } else if (index != VariableIndex::kPasswords || offset >= PasswordVariable::kPasswordsSize) {
    return cache.Write(index, offset, value);
  }
  return EFI_SUCCESS;
}

void LoadControlDefaults(const VariableCache& defaults) {
  const ScopedValue in_callback(DriverCalls().in_callback_flag, true);
  for (const auto& control : LiveControls()) {
    if (control->opcode.empty() || OfferDefaultToDriver(*control)) continue;
    if (control->flags.Has(ControlFlag::kComputedDefault)) continue;
    // A default that does not fit its variable leaves the value as it was.
    IgnoreError(CopyDefault(*control, defaults[control->variable_index]));
  }
  uefi::PulseProtocolGuid(kLoadDefaultsEventGuid);
}

}  // namespace

bool LoadPreviousValues(const ConfirmPrompt* prompt) {
  if (Declined(prompt)) return false;
  const RefreshHold hold;
  VariableState& state = Variables();
  FreeVariableSnapshot();
  // Each reader builds the cache again on first use if this failed.
  IgnoreError(InitVariableCache(&state.std_defaults_cache));
  // The language is stored as soon as it is chosen, so storage does not have the previous one.
  IgnoreError(WriteVariableByIndex(VariableIndex::kLanguage, state.setup_start_language));
  RunHook(LoadPreviousValuesHook);
  RestoreLegacyDeviceCount();

  if (!state.changes_saved_flag) state.defaults_loaded_flag = false;
  SendActionToInteractiveControls(EngineAction::kRetrieve);
  uefi::PulseProtocolGuid(kLoadPreviousValuesEventGuid);
  return true;
}

void LoadDefaults(const VariableCache& defaults, const ConfirmPrompt* prompt) {
  if (Declined(prompt)) return;
  const RefreshHold hold;
  LoadControlDefaults(defaults);
  RestoreLegacyDeviceCount();
  Variables().defaults_loaded_flag = true;
  RunHook(LoadDefaultsHook);
}

void LoadOptimizedDefaults(const ConfirmPrompt* prompt) {
  RunHookWithArgs(LoadOptimizedDefaultsHook, LoadDefaults, Variables().std_defaults_cache, prompt);
}

bool SaveChanges(const ConfirmPrompt* prompt) {
  if (Declined(prompt)) return false;
  const EFI_STATUS status = SaveSetupVariables();
  if (IsError(status) && status != kSaveRefused) ReportSaveFailure(status);
  return !IsError(status);
}

EFI_STATUS StoreBootOrder(std::span<const uint16_t> order) {
  VariableCache& cache = Variables().cache;
  cache.Replace(VariableIndex::kBootOrder, ToBytes(AsBytes(order)));
  MarkDisabledEntries(cache);
  return SaveOptionOrder(LoadOptionList::kBoot);
}

bool SaveAndReset() {
  if (!SaveChanges(&prompts::kSaveAndReset)) return false;
  Variables().changes_saved_flag = true;
  Variables().defaults_loaded_flag = true;
  return true;
}

bool ExitWithoutSaving() {
  if (!LoadPreviousValues(&prompts::kExitWithoutSaving)) return false;
  Variables().changes_saved_flag = false;
  return true;
}

}  // namespace vorn::engine
