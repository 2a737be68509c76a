#include "post/text/app/text_special_action.h"

#include <array>

#include "engine/core/flow_state.h"
#include "engine/flow/confirm_prompt.h"
#include "engine/flow/exit_actions.h"
#include "engine/flow/ports.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/condition_question.h"
#include "platform/base/byte_reader.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "post/boot/launch.h"
#include "post/boot/option_lists.h"
#include "post/health/driver_health.h"
#include "post/security/drive_security.h"
#include "post/text/message_box.h"
#include "post/text/page_host.h"
#include "post/text/text_screen.h"

namespace vorn::post {
namespace {

constexpr char16_t kPathSeparator = u'|';

bool BootingBlocked() { return engine::Flow().setup_only_mode(); }
bool ResetPending() { return engine::Variables().defaults_loaded_flag; }

// Settings that need a reset go first, and the machine starts again.
void SaveAndReset(TextAppRequests& requests) { requests.exit = engine::SaveAndReset(); }

// A program that is started gets a blank, bright console.
void GiveConsoleAway(TextAppRequests& requests) {
  requests.redraw = true;
  const auto out = uefi::TextOutput::Console();
  if (!out) return;
  out.EnableCursor(false);
  out.SetAttribute(TextAttribute(EFI_WHITE, EFI_BLACK));
  out.Clear();
}

void TakeConsoleBack() { Port<engine::TextPopupsPort>().SetupScreenLayout(); }

// The running text setup has its own boxes for the exit menu; the front end's table shows its own
// dialogs, which need the graphical screen.
void RunExitAction(uint16_t id) {
  if (PageHost* host = CurrentPageHost()) return host->RunExitAction(static_cast<ExitAction>(id));
  Port<engine::FrontEndPort>().RunExitAction(id);
}

void ReadDriveStatus(uint16_t drive) {
  const Bytes cached = engine::GetCachedVariable(VariableIndex::kDriveSecurity);
  IdeSecDevData data = ByteReader(cached).Read<IdeSecDevData>().ValueOr({});
  GetHddSecurityStatus(data, drive);
  // The page then shows the status it had; nothing the user chose is in it.
  IgnoreError(engine::SetVariableValue(VariableIndex::kDriveSecurity, 0, AsBytes(data)));
}

bool RunCommand(engine::ControlInfo& control, const ConditionVariableRecord& record, uint16_t value,
                TextAppRequests& requests) {
  switch (record.kind) {
    case SpecialKind::kBootEntry:
      if (ResetPending()) {
        SaveAndReset(requests);
        return true;
      }
      if (BootingBlocked()) return true;
      GiveConsoleAway(requests);
      {
        const EFI_STATUS status = BootNowByIndex(value);
        TakeConsoleBack();
        ReportBootFailure(status);
      }
      return true;
    case SpecialKind::kExitAction: RunExitAction(value); return true;
    case SpecialKind::kDriverCallback:
      // The board's driver finds what to do in the record whose address it is handed. Its answer
      // is its own to keep, and the pages that it may change are there while setup runs.
      IgnoreError(engine::CallDriverCallbackChanged(control.handle, value,
                                                    reinterpret_cast<uintptr_t>(&record)));
      return false;
    case SpecialKind::kLegacyGroup:
      SelectLegacyGroup(value);
      engine::RestoreLegacyDeviceCount();
      return false;
    case SpecialKind::kDriveSecurity: ReadDriveStatus(value); return false;
    case SpecialKind::kDriverHealth:
      // Without a count the page lists no controllers, which is what it can show.
      IgnoreError(CountDriverHealthControllers(value));
      return false;
    case SpecialKind::kDriverHealthController:
      ProcessDriverHealthItem(control, value);
      return false;
    default: return false;
  }
}

std::vector<std::u16string> ListedPaths(const ConditionVariableRecord& record) {
  // The field is packed in the record, and need not end in a zero.
  using PathField = std::array<char16_t, std::size(ConditionVariableRecord{}.paths)>;
  const PathField field = ByteReader(AsBytes(record))
                              .ReadAt<PathField>(offsetof(ConditionVariableRecord, paths))
                              .ValueOr({});
  const std::u16string_view whole(field.data(), field.size());
  const std::u16string_view all = whole.substr(0, whole.find(u'\0'));
  std::vector<std::u16string> paths;
  for (size_t start = 0; start <= all.size();) {
    const size_t end = std::min(all.find(kPathSeparator, start), all.size());
    if (end > start) paths.emplace_back(all.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

// The program of the record's firmware-volume file, or else the first of its paths that starts.
bool LaunchProgram(const ConditionVariableRecord& record, TextAppRequests& requests,
                   SavedScreen saved) {
  const bool from_volume = record.flags.Has(SpecialFlag::kLaunchVolumeFile);
  const bool from_path = record.flags.Has(SpecialFlag::kLaunchPath);
  if (!from_volume && !from_path) return false;
  if (ResetPending()) {
    SaveAndReset(requests);
    return true;
  }
  if (BootingBlocked()) return false;
  bool launched = false;
  bool not_found = false;
  GiveConsoleAway(requests);
  if (from_volume) {
    launched = !IsError(LaunchFirmwareVolumeFile(record.guid));
    not_found = !launched;
  }
  if (from_path && !launched) {
    for (const std::u16string& path : ListedPaths(record)) {
      launched = !IsError(LaunchFileFromAnyVolume(path));
      if (launched) break;
    }
    not_found = !launched;
  }
  TakeConsoleBack();
  if (not_found) {
    // Most often Secure Boot refused an unsigned shell: say how to get one that it takes.
    RestoreScreen(std::move(saved));
    RunMessageBox(engine::prompts::kSecureBootShell, BoxType(MessageBoxButtons::kOk));
  }
  return launched;
}

}  // namespace

bool RunTextSpecialAction(engine::ControlInfo& control, TextAppRequests& requests) {
  SavedScreen saved = SaveScreen();
  const std::optional<engine::ConditionQuestion> special = engine::FindConditionQuestion(control);
  if (!special || special->compare_value == engine::kNoCompareValue) return false;
  const ConditionVariableRecord& record = *special->record;
  if (record.flags.Has(SpecialFlag::kCommand))
    return RunCommand(control, record, special->compare_value, requests);
  return LaunchProgram(record, requests, std::move(saved));
}

}  // namespace vorn::post
