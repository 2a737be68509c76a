#include "post/security/drive_security.h"

#include <algorithm>

#include "engine/flow/ports.h"
#include "engine/forms/questions.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/base/port.h"
#include "platform/base/text.h"
#include "platform/protocols/board_variables.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/protocol.h"
#include "post/screen/post_screen.h"
#include "post/security/drive_prompt.h"
#include "post/text/added_strings.h"
#include "post/text/page_host.h"
#include "resources/strings/drives.h"
#include "resources/strings/prompts.h"

namespace vorn::post {
namespace {

constexpr size_t kMaxDisplayNameLength = 60;

bool HasStatus(uint16_t status, HddSecurityStatus bit) { return (status & ToUnderlying(bit)) != 0; }

// The drive's upper-case ASCII form of a typed text: at most 32 characters, zero-padded.
SecretBytes DrivePassword(std::span<char16_t> text) {
  std::ranges::transform(text, text.begin(), ToAsciiUpper<char16_t>);
  SecretBytes password(sizeof(HddPasswordBuffer), 0);
  for (size_t i = 0; i < text.size() && i < kHddPasswordLength && text[i] != 0; ++i) {
    password[i] = static_cast<uint8_t>(text[i]);
  }
  return password;
}

bool SameHandles(const std::vector<EFI_HANDLE>& now, std::vector<EFI_HANDLE>& previous) {
  bool all_present = true;
  for (EFI_HANDLE& handle : previous) {
    if (std::ranges::find(now, handle) != now.end()) continue;
    handle = nullptr;
    all_present = false;
  }
  return all_present && now.size() == previous.size();
}

std::optional<uint32_t> AhciPortOf(EFI_DISK_INFO_PROTOCOL& disk_info) {
  const auto place = uefi::WhichIde(disk_info);
  if (!place) return std::nullopt;
  return place->channel;
}

std::u16string DisplayName(const HddPasswordProtocol& protocol, std::optional<uint32_t> port,
                           size_t drives_so_far, std::u16string_view model) {
  std::u16string name;
  if (protocol.BusType == HddBusType::kNvme) {
    name = model;
  } else if (DriveSecurity().ahci_port_known && port) {
    name = WideSPrint(u"%s%d:%s", u"P", *port, model);
  } else {
    name = WideSPrint(u"%s%d:%s", engine::OwnText(strings::kDriveNamePrefix), drives_so_far, model);
  }
  if (name.size() > kMaxDisplayNameLength) name.resize(kMaxDisplayNameLength);
  return name;
}

// Drive names are the driver's own strings, in every language, since the model has no other.
EFI_STRING_ID AddHddNameString(const std::u16string& text) {
  return AddStringToAllLanguages(engine::EngineHiiHandle(), text);
}

// Null when the drive lacks what a record needs; such drives are neither named nor prompted.
std::optional<HddSecurityDevice> MakeRecord(EFI_HANDLE handle, size_t drives_so_far) {
  DriveSecurityState& state = DriveSecurity();
  auto* protocol = uefi::ProtocolOn<HddPasswordProtocol>(handle);
  if (!protocol) return std::nullopt;
  EFI_DISK_INFO_PROTOCOL* disk_info = nullptr;
  if (protocol->BusType == HddBusType::kAhci) {
    disk_info = uefi::ProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle);
    if (!disk_info) return std::nullopt;
  }
  const auto path = uefi::DevicePath::Of(handle);
  if (!path || !path->Has(DevicePathKind::kPci)) return std::nullopt;
  std::optional<uint32_t> port;
  if (disk_info) {
    port = AhciPortOf(*disk_info);
    if (port) state.ahci_port_known = true;
  }
  const auto status = ReadSecurityStatus(*protocol);
  if (!status) return std::nullopt;

  HddSecurityDevice drive;
  drive.protocol = protocol;
  drive.strings = engine::EngineHiiHandle();
  drive.locked = HasStatus(*status, HddSecurityStatus::kLocked);
  drive.handle = handle;
  const std::u16string model = GetHddModelName(handle).ValueOr(u"");
  drive.model_name = AddHddNameString(model);
  drive.display_name = AddHddNameString(DisplayName(*protocol, port, drives_so_far, model));
  return drive;
}

bool ShowsMasterPasswordRow() {
  const auto control = ReadBoardItemControl();
  return control && control->reports_master_password == 1;
}

}  // namespace

DriveSecurityState& DriveSecurity() { return Global<DriveSecurityState>(); }

Result<std::u16string> GetHddModelName(EFI_HANDLE handle) {
  const auto* protocol = uefi::ProtocolOn<HddPasswordProtocol>(handle);
  if (!protocol || !protocol->DeviceRecord) return EFI_NOT_FOUND;
  // The bus drivers' records are plain memory of theirs; each step is a pointer at an offset.
  const auto pointer_at = [](const void* base, size_t offset) {
    const void* next = nullptr;
    std::memcpy(&next, static_cast<const uint8_t*>(base) + offset, sizeof(next));
    return next;
  };
  const void* entry = nullptr;
  switch (protocol->BusType) {
    case HddBusType::kAhci:
      entry = pointer_at(protocol->DeviceRecord, kAhciIdentifyEntryOffset);
      break;
    case HddBusType::kIde:
      entry = pointer_at(protocol->DeviceRecord, kIdeIdentifyEntryOffset);
      break;
    case HddBusType::kNvme:
      if (const void* controller = pointer_at(protocol->DeviceRecord, kNvmeControllerOffset)) {
        entry = pointer_at(controller, kNvmeIdentifyEntryOffset);
      }
      break;
  }
  if (!entry) return EFI_NOT_FOUND;
  const auto* model = static_cast<const char16_t*>(pointer_at(entry, kModelNameEntryOffset));
  if (!model) return EFI_NOT_FOUND;
  std::u16string name(model, std::find(model, model + kModelNameLength, u'\0'));
  while (!name.empty() && name.back() == u' ') name.pop_back();
  return name;
}

size_t EnumerateHddSecurityDevices() {
  DriveSecurityState& state = DriveSecurity();
  const std::vector<EFI_HANDLE> handles = uefi::HandlesWith<HddPasswordProtocol>();
  if (!state.drives.empty() && SameHandles(handles, state.handles)) return state.drives.size();

  std::vector<HddSecurityDevice> previous = std::move(state.drives);
  std::vector<HddSecurityDevice> drives;
  for (EFI_HANDLE handle : handles) {
    const auto kept = std::ranges::find(previous, handle, &HddSecurityDevice::handle);
    if (kept != previous.end()) {
      drives.push_back(std::move(*kept));
    } else if (auto drive = MakeRecord(handle, drives.size())) {
      drives.push_back(std::move(*drive));
    }
  }
  // The records of drives that went take their passwords with them, wiped.
  previous.clear();
  state.drives = std::move(drives);
  state.handles = handles;
  state.lent_count = state.drives.size();
  // The drive modules are told where the table lies now.
  for (const HddSecurityDevice& drive : state.drives) {
    drive.protocol->DriveCount = &state.lent_count;
    drive.protocol->DriveTable = state.drives.data();
  }
  return state.drives.size();
}

HddSecurityDevice* GetHddSecurityDevice(size_t index) {
  if (DriveSecurity().drives.empty()) EnumerateHddSecurityDevices();
  auto& drives = DriveSecurity().drives;
  return index < drives.size() ? &drives[index] : nullptr;
}

EFI_STATUS UnlockHddWithPassword(std::span<char16_t> text, HddSecurityDevice& drive, bool user) {
  SecretBytes password = DrivePassword(text);
  const HddPasswordKind which = user ? HddPasswordKind::kUser : HddPasswordKind::kMaster;
  if (IsError(UnlockDrive(*drive.protocol, which, password.data()))) {
    return EFI_ACCESS_DENIED;
  }
  std::ranges::copy(password, drive.password);
  drive.locked = false;
  if (!user) drive.unlocked_with_master = true;
  return EFI_SUCCESS;
}

EFI_STATUS SetHddPassword(size_t index, std::span<char16_t> text, bool user) {
  SecretBytes password = DrivePassword(text);
  HddSecurityDevice* drive = GetHddSecurityDevice(index);
  auto& popups = Port<engine::TextPopupsPort>();
  uint8_t answer = 0;
  if (!drive) {
    // The box only tells; there is nothing to do whatever it answers.
    IgnoreError(popups.ShowMessageBox(u"",
                                      engine::OwnText(strings::kDriveNotSupportedMessage).c_str(),
                                      BoxType(MessageBoxButtons::kOk), &answer));
    return EFI_UNSUPPORTED;
  }
  HddPasswordProtocol& protocol = *drive->protocol;
  const HddPasswordKind which = user ? HddPasswordKind::kUser : HddPasswordKind::kMaster;
  EFI_STATUS status = EFI_SUCCESS;
  const auto drive_status = ReadSecurityStatus(protocol);
  if (!drive_status) {
    status = drive_status.status();
  } else if (HasStatus(*drive_status, HddSecurityStatus::kLocked) ||
             HasStatus(*drive_status, HddSecurityStatus::kFrozen)) {
    status = EFI_WRITE_PROTECTED;
  } else if (password[0] != 0) {
    status = SetDrivePassword(protocol, which, password.data());
  } else {
    status = DisableDrivePassword(protocol, which,
                                  drive->HasPassword() ? drive->password : password.data());
    if (!IsError(status)) drive->WipePassword();
  }
  if (IsError(status)) {
    const std::u16string message =
        WideSPrint(engine::OwnText(strings::kDrivePasswordRefusedMessage), status);
    // As above: the failure is the caller's to return.
    IgnoreError(popups.ShowMessageBox(engine::OwnText(strings::kErrorTitle).c_str(),
                                      message.c_str(), BoxType(MessageBoxButtons::kOk), &answer));
  }
  return status;
}

void GetHddSecurityStatus(IdeSecDevData& data, size_t index) {
  DriveSecurity().current_hdd_index = index;
  HddSecurityDevice* drive = GetHddSecurityDevice(index);
  if (!drive) return;
  HddPasswordProtocol& protocol = *drive->protocol;
  const auto bit = [&](HddSecurityStatus which) -> uint16_t {
    const auto status = ReadSecurityStatus(protocol);
    return status && HasStatus(*status, which) ? 1 : 0;
  };
  data.supported = bit(HddSecurityStatus::kSupported);
  data.enabled = bit(HddSecurityStatus::kEnabled);
  data.locked = bit(HddSecurityStatus::kLocked);
  data.frozen = bit(HddSecurityStatus::kFrozen);
  const auto flags = ReadPasswordFlags(protocol);
  if (!flags) return;
  data.master_allowed = (*flags & kHddMasterPasswordAllowed) ? 1 : 0;
  data.second_flag = (*flags & kHddSecondPasswordFlag) ? 1 : 0;
  data.user_question_shown =
      (drive->locked || drive->unlocked_with_master || data.second_flag == 0) ? 1 : 0;
  if (ShowsMasterPasswordRow()) data.master_question_shown = data.master_allowed;
}

EFI_STRING_ID UpdateIDESecDev(size_t index) {
  IdeSecDevData data = uefi::GetVariableAs<IdeSecDevData>(kIdeSecDevVariable).ValueOr({});
  GetHddSecurityStatus(data, index);
  // Only the board's copy of the state; the drive's own state is what we act on.
  IgnoreError(uefi::SetVariable(kIdeSecDevVariable, uefi::kVolatileBootTime, AsBytes(data)));
  const HddSecurityDevice* drive = GetHddSecurityDevice(index);
  return drive ? drive->display_name : 0;
}

EFI_STATUS CheckHddPasswordControl(const engine::ControlInfo& control, std::span<char16_t> text,
                                   bool verify) {
  const Bytes cached = engine::GetCachedVariable(VariableIndex::kDriveSecurity);
  const auto data = ByteReader(cached).Read<IdeSecDevData>();
  if (!data) return EFI_NOT_FOUND;
  const bool user = engine::GetQuestionOffset(control) == kUserPasswordQuestionOffset;
  if (data->enabled == 0 || (!user && data->master_allowed == 0)) return EFI_UNSUPPORTED;
  if (!verify) return EFI_SUCCESS;
  HddSecurityDevice* drive = GetHddSecurityDevice(DriveSecurity().current_hdd_index);
  if (!drive || IsError(UnlockHddWithPassword(text, *drive, user))) return EFI_UNSUPPORTED;
  return EFI_SUCCESS;
}

EFI_STATUS SetHddPasswordControl(const engine::ControlInfo& control, std::span<char16_t> text) {
  if (control.variable_index != VariableIndex::kDriveSecurity) return EFI_UNSUPPORTED;
  // The caller stores the text in the variable only when the drive took it.
  return SetHddPassword(DriveSecurity().current_hdd_index, text,
                        engine::GetQuestionOffset(control) == kUserPasswordQuestionOffset);
}

void RefreshHddSecurityStatus() {
  const Bytes cached = engine::GetCachedVariable(VariableIndex::kDriveSecurity);
  auto data = ByteReader(cached).Read<IdeSecDevData>();
  if (!data) return;
  GetHddSecurityStatus(*data, DriveSecurity().current_hdd_index);
  // The page then shows the status it had; nothing the user chose is in it.
  IgnoreError(engine::SetVariableValue(VariableIndex::kDriveSecurity, 0, AsBytes(*data)));
  // The drive's page shows the new state at once.
  if (PageHost* host = CurrentPageHost()) host->RequestRedraw();
}

void FreezeHddSecurity() {
  DriveSecurityState& state = DriveSecurity();
  if (state.frozen) return;
  for (EFI_HANDLE handle : uefi::HandlesWith<HddPasswordProtocol>()) {
    auto* protocol = uefi::ProtocolOn<HddPasswordProtocol>(handle);
    if (protocol && !IsError(FreezeDriveSecurity(*protocol))) state.frozen = true;
  }
  // No password can be used until the next power cycle, so none is kept.
  for (HddSecurityDevice& drive : state.drives) drive.WipePassword();
}

namespace {

void WriteBlankIdeSecDev(size_t drive_count) {
  IdeSecDevData data{};
  data.drive_count = static_cast<uint16_t>(drive_count);
  // As in UpdateIDESecDev: only the board's copy.
  IgnoreError(uefi::SetVariable(kIdeSecDevVariable, uefi::kVolatileBootTime, AsBytes(data)));
}

}  // namespace

void PromptLockedDrives() {
  DriveSecurityState& state = DriveSecurity();
  const size_t count = EnumerateHddSecurityDevices();
  if (count == 0 || state.frozen) return;
  const SavedGraphicsScreen saved = SaveGraphicsScreen();
  for (HddSecurityDevice& drive : state.drives) {
    if (!drive.locked || drive.prompted) continue;
    drive.prompted = true;
    PromptHddPassword(drive);
  }
  WriteBlankIdeSecDev(count);
  RestoreGraphicsScreen(saved);
}

bool RegisterHddSecurityNotify() {
  DriveSecurityState& state = DriveSecurity();
  auto event = uefi::Event::OnProtocol(kHddReadyGuid, ProcessHddSecurityNotify);
  if (!event) return false;
  state.ready_event = std::move(*event);
  state.first_notification = true;
  state.ready_event.Signal();
  return std::ranges::any_of(state.drives, &HddSecurityDevice::prompted);
}

void ProcessHddSecurityNotify() {
  DriveSecurityState& state = DriveSecurity();
  if (!uefi::VariableExists(kIdeSecDevVariable)) WriteBlankIdeSecDev(0);
  std::vector<EFI_HANDLE> notified;
  if (state.first_notification) {
    state.first_notification = false;
    notified = uefi::HandlesWith(kHddReadyGuid);
  }
  if (state.ready_event) {
    while (EFI_HANDLE handle = state.ready_event.NextNewHandle()) {
      if (std::ranges::find(notified, handle) == notified.end()) notified.push_back(handle);
    }
  }
  const size_t count = EnumerateHddSecurityDevices();
  const bool any_to_ask = std::ranges::any_of(
      state.drives, [](const HddSecurityDevice& drive) { return drive.locked && !drive.prompted; });
  if (any_to_ask) {
    PromptLockedDrives();
  } else {
    WriteBlankIdeSecDev(count);
  }
  for (const HddSecurityDevice& drive : state.drives) {
    // A drive that will not connect has no volumes to offer, which is all it costs.
    IgnoreError(uefi::ConnectController(drive.handle));
  }
  for (EFI_HANDLE handle : notified) {
    // Only marks for the board's drivers, which wait on them: nothing of ours depends on them.
    IgnoreError(uefi::InstallInterface(kHddHandleProcessedGuid, nullptr, handle));
  }
  const std::vector<EFI_HANDLE> done = uefi::HandlesWith(kHddSecurityDoneGuid);
  if (done.empty()) {
    // As above.
    IgnoreError(uefi::InstallInterface(kHddSecurityDoneGuid, nullptr));
  } else {
    // As above.
    IgnoreError(uefi::ReinstallInterface(done.front(), kHddSecurityDoneGuid, nullptr, nullptr));
  }
}

}  // namespace vorn::post
