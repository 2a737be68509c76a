#include "engine/variables/saving.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/core/notice_box.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/conditions.h"
#include "engine/variables/refresh_hold.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/format.h"
#include "platform/protocols/setup_events.h"
#include "platform/uefi/protocol.h"
#include "resources/strings/prompts.h"

namespace vorn::engine {
namespace {

// Equal when the shorter, filled up with zeros, is the longer: a value that a write made from
// nothing is as long as the last question written.
bool SameWithZerosAfter(ByteSpan first, ByteSpan second) {
  if (first.size() < second.size()) std::swap(first, second);
  return std::ranges::equal(first.first(second.size()), second) &&
         std::ranges::all_of(first.subspan(second.size()), [](uint8_t byte) { return byte == 0; });
}

// Read-only variables, and those of drivers that keep none or are gone, refuse every save. That
// must not hold the user in setup, so a refusal counts only when it loses something. A driver that
// cannot even answer for its values had the cache start from its defaults: only what was typed
// since is lost.
bool LosesAnEdit(VariableIndex index, ByteSpan value, EFI_STATUS refusal) {
  if (const auto stored = ReadVariableByIndex(index)) return !std::ranges::equal(*stored, value);
  const bool no_such_storage =
      refusal == EFI_NOT_FOUND || refusal == EFI_UNSUPPORTED || refusal == EFI_INVALID_PARAMETER;
  if (!no_such_storage || !IsRoutedVariable(index, *GetVariableInfo(index))) return true;
  return !SameWithZerosAfter(value, Variables().std_defaults_cache[index]);
}

EFI_STATUS SaveVariable(VariableIndex index) {
  if (index == VariableIndex::kBootOrder) return SaveOptionOrder(LoadOptionList::kBoot);
  if (index == VariableIndex::kDriverOrder) return SaveOptionOrder(LoadOptionList::kDriver);
  if (index == VariableIndex::kLegacyDevOrder) return SaveBootOrderVariables();

  const Bytes value = GetCachedVariable(index);
  if (value.empty()) return EFI_SUCCESS;
  // A driver may act on every submission of its form: the network boot driver adds a boot option
  // each time. So it is handed only what the user, or a driver through the browser, changed.
  const bool routed = IsRoutedVariable(index, *GetVariableInfo(index));
  if (routed && !Variables().cache.ChangedSinceRead(index)) return EFI_SUCCESS;
  const EFI_STATUS status = WriteVariableByIndex(index, value);
  return IsError(status) && LosesAnEdit(index, value, status) ? status : EFI_SUCCESS;
}

void NoteDefaultsLoaded() {
  const auto index = FindDefaultsLoadedVariable();
  if (!index || !Variables().defaults_loaded_flag) return;
  // The mark only tells the next setup that defaults were loaded; the values are saved already.
  IgnoreError(SetVariableValue(*index, 0, AsBytes(uint16_t{1})));
}

}  // namespace

void ReportSaveFailure(EFI_STATUS status) {
  ShowNoticeBox(OwnText(strings::kErrorTitle),
                WideSPrint(OwnText(strings::kSaveFailedMessage), status));
}

EFI_STATUS SaveSetupVariables() {
  if (CheckNoSubmitIf()) return kSaveRefused;
  const RefreshHold hold;
  uefi::PulseProtocolGuid(kSaveChangesEventGuid);
  NoteDefaultsLoaded();

  FirstError error;
  for (const VariableIndex index : AllVariables()) error.Note(SaveVariable(index));
  Variables().setup_start_language = ReadVariableByIndex(VariableIndex::kLanguage).ValueOr({});

  RunHook(SaveChangesHook);
  uefi::PulseProtocolGuid(kDriverOrderSavedEventGuid);
  // A driver's own EFI_ABORTED must not pass for a refusal that the user has been told of.
  return error.status() == kSaveRefused ? EFI_DEVICE_ERROR : error.status();
}

}  // namespace vorn::engine
