#include "engine/flow/boot_flow_table.h"

#include <algorithm>
#include <array>

#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "engine/flow/passwords.h"
#include "engine/flow/ports.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/load_options.h"
#include "platform/uefi/protocol.h"
#include "resources/strings/post.h"

namespace vorn::engine {
namespace {

using enum BootFlowEntry::Flag;

EFI_STATUS EnterSetupForBootMenu() {
  const Flags<InstalledPassword> installed = GetPasswordsInstalled();
  const bool is_plain_user = installed.Has(InstalledPassword::kUser) &&
                             (!installed.Has(InstalledPassword::kAdministrator) ||
                              Flow().access_level() == AccessLevel::kUser);
  if (!is_plain_user) {
    Flow().AskForSetupThroughBootMenu();
  }
  return EFI_SUCCESS;
}

EFI_STATUS BootKeyOptionFlow() {
  const std::optional<uint16_t> number = Flow().hot_key_boot_option();
  return number ? Port<BootOptionsPort>().LaunchBootOption(*number, {}) : EFI_NOT_FOUND;
}

EFI_STATUS SetBootFlowSevenFlow() {
  Flow().AskForFastBoot();
  return EFI_SUCCESS;
}

EFI_STATUS ShowBootFlowImage() { return Port<PostScreenPort>().ShowBootFlowImage(); }

constexpr BootFlowEntry::Page kMainPage{.form_class = kBoardFormSetClass,
                                        .form_id = board_form::kMain};
constexpr BootFlowEntry::Page kErrorPage{.form_class = 0xF00C, .form_id = 1};
constexpr BootFlowEntry::Page kRecoveryPage{.form_class = 0x40, .form_id = 1};
constexpr BootFlowEntry::Page kUpdatePage{.form_class = 0x79, .form_id = 1};

constexpr auto kRows = std::to_array<BootFlowEntry>({
    {.value = BootFlow::kNormal},
    {.value = BootFlow::kBoardSetup1, .page = kMainPage},
    {.value = BootFlow::kBoardSetup2, .page = kMainPage},
    {.value = BootFlow::kError, .page = kErrorPage, .flags = kRefusesBoot},
    {.value = BootFlow::kRecovery, .page = kRecoveryPage},
    {.value = BootFlow::kUpdate, .page = kUpdatePage},
    {.value = BootFlow::kFirstBoot, .page = kMainPage},
    {.value = BootFlow::kShowImage, .callback = ShowBootFlowImage},
    {.value = BootFlow::kHotKeyOption, .callback = BootKeyOptionFlow},
    {.value = BootFlow::kBootMenu, .callback = EnterSetupForBootMenu},
    {.value = BootFlow::kBoardKey},
    {.value = BootFlow::kNoSetup, .flags = {kKeepsTrying, kEndsWait}},
    {.value = BootFlow::kFastBoot,
     .flags = {kLaunchesLoaders, kEndsWait},
     .callback = SetBootFlowSevenFlow},
});

struct TableState {
  std::array<BootFlowEntry, kRows.size()> rows = kRows;
  EFI_EVENT message_timer = nullptr;  // It closes itself, and the message with it.
};

BootFlowEntry* FindRow(BootFlow value) {
  const auto rows = BootFlowTable();
  const auto row = std::ranges::find(rows, value, &BootFlowEntry::value);
  return row == rows.end() ? nullptr : &*row;
}

const BootFlowEntry* CurrentRow() {
  const auto tpm = uefi::GetVariableAs<BootFlow>(kTpmBootFlowVariable).ValueOr(BootFlow::kNormal);
  return FindRow(tpm != BootFlow::kNormal ? tpm : StoredBootFlow());
}

void FindBootFlowPage(const BootFlowEntry::Page& wanted) {
  const SetupTables& tables = Tables();
  for (const auto& page : tables.pages) {
    if (page->form_id != wanted.form_id ||
        page->form_set_index >= tables.form_set_guid_list.size()) {
      continue;
    }
    const FormSetGuidRecord& form_set = tables.form_set_guid_list[page->form_set_index];
    if (form_set.form_class != wanted.form_class || form_set.subclass != wanted.subclass) continue;
    Flow().AskForSetupAt(page->page_id);
    return;
  }
}

void ShowRowMessage(const BootFlowEntry& row) {
  Port<TextConsolePort>().StartOverInTextMode();
  // The row's message is a courtesy; the boot flow goes on without it.
  IgnoreError(Port<TextPopupsPort>().ShowTimedPopup(u" ", OwnText(row.message_id).c_str(),
                                                    row.message_seconds,
                                                    &Global<TableState>().message_timer));
}

}  // namespace

std::span<BootFlowEntry> BootFlowTable() { return Global<TableState>().rows; }

void InstallBoardKeyCallback(BootFlowEntry::Callback callback) {
  FindRow(BootFlow::kBoardKey)->callback = callback;
}

BootFlow StoredBootFlow() {
  return uefi::GetVariableAs<BootFlow>(kBootFlowVariable).ValueOr(BootFlow::kNormal);
}

void StoreBootFlow(BootFlow value) {
  // Without it the next start takes the normal flow.
  IgnoreError(uefi::SetVariable(kBootFlowVariable, uefi::kVolatileBootTime, AsBytes(value)));
}

void ClearBootFlow() {
  Flow().ClearBootFlowRequest();
  StoreBootFlow(BootFlow::kNormal);
}

EFI_STATUS RunBootFlowEntry() {
  const BootFlowEntry* row = CurrentRow();
  if (!row) return EFI_SUCCESS;

  EFI_STATUS result = row->callback ? row->callback() : EFI_SUCCESS;
  if (row->flags.Has(kRefusesBoot)) result = EFI_UNSUPPORTED;
  if (row->message_id != 0) ShowRowMessage(*row);
  if (row->page.form_class != 0) FindBootFlowPage(row->page);
  if (!row->flags.Has(kEndsWait)) return result;
  Flow().DropSetupRequest();
  return EFI_NOT_STARTED;
}

EFI_STATUS RunBootFlowFallback() {
  const BootFlowEntry* row = CurrentRow();
  if (!row) return EFI_SUCCESS;

  if (row->page.form_class != 0) {
    FindBootFlowPage(row->page);
    return EFI_NOT_STARTED;
  }
  if (row->flags.Has(kLaunchesLoaders)) {
    Port<BootOptionsPort>().LaunchRemovableMediaLoader();
    uefi::PulseProtocolGuid(ShellLaunchEventGuid);
    Port<BootOptionsPort>().LaunchShell();
  }
  return row->flags.Has(kKeepsTrying) ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

EFI_STATUS ApplyOsIndications() {
  TRY(uefi::SetVariable(kOsIndicationsSupportedVariable, uefi::kVolatileRunTime,
                        AsBytes(kOsIndicationBootToFirmwareUi)));
  auto indications = uefi::GetVariableAlloc(kOsIndicationsVariable);
  if (!indications || indications->data.empty() || indications->data.size() > sizeof(uint64_t)) {
    return uefi::SetVariable(kOsIndicationsVariable, uefi::kPersistentRunTime, AsBytes(uint64_t{}));
  }
  uint8_t& low_bits = *indications->data.begin();
  if ((low_bits & kOsIndicationBootToFirmwareUi) == 0) return EFI_SUCCESS;
  StoreBootFlow(BootFlow::kFirstBoot);
  low_bits ^= kOsIndicationBootToFirmwareUi;
  return uefi::SetVariable(kOsIndicationsVariable, indications->attributes, indications->data);
}

void ResetPostWindow() {
  Port<TextConsolePort>().ResetWindow();
  // The operating system's requests are asked again at the next start.
  IgnoreError(ApplyOsIndications());
}

void ShowSetupBootMenu() {
  const auto* post_flow = uefi::Locate<PostFlowProtocol>();
  if (!post_flow) return;
  Port<TextConsolePort>().ClearScreen();
  Port<TextPopupsPort>().SetupScreenLayout();

  std::vector<PopupMenuItem> items;
  for (const auto& name : Port<BootOptionsPort>().NameBootNowEntries()) {
    items.push_back({.string_id = name.value_or(PopupMenuItem::kInvisible)});
  }
  items.push_back({.string_id = strings::kEnterSetupItem});

  uint16_t selected = 0;
  const EFI_STATUS status = post_flow->DisplayPostPopupMenu(
      EngineHiiHandle(), strings::kSelectBootDevice, strings::kBootMenuLegend, items.data(),
      static_cast<uint16_t>(items.size()), &selected);
  // Esc: in the text menu an abort, in setup's own list an unsupported answer. Either boots as if
  // no menu had been shown.
  if (status == EFI_ABORTED || status == EFI_UNSUPPORTED) {
    RunHook(BeforeBootHook);
    Port<BootOptionsPort>().SelectBootNowEntry(std::nullopt);
  } else if (!IsError(status) && selected == items.size() - 1) {
    Flow().AskForSetup();
  } else {
    Port<BootOptionsPort>().SelectBootNowEntry(IsError(status) ? 0 : selected);
  }
  ClearBootFlow();
}

}  // namespace vorn::engine
