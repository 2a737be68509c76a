// The ATA security of the machine's drives: their table, the password prompt at POST, the setup's
// view of one drive and the freeze before an operating system starts.
#pragma once

#include <vector>

#include "engine/forms/records.h"
#include "platform/base/result.h"
#include "platform/base/secret.h"
#include "platform/protocols/hdd_password.h"
#include "platform/uefi/abi/hii.h"
#include "platform/uefi/event.h"

namespace vorn::post {

// One drive. The drive modules are lent the table as it lies, so its layout is theirs too.
struct HddSecurityDevice {
  HddSecurityDevice() = default;
  HddSecurityDevice(const HddSecurityDevice&) = default;
  HddSecurityDevice& operator=(const HddSecurityDevice&) = default;
  ~HddSecurityDevice() { WipePassword(); }

  bool HasPassword() const { return password[0] != 0; }
  void WipePassword() { Wipe(password); }

  HddPasswordProtocol* protocol = nullptr;
  EFI_HII_HANDLE strings = nullptr;
  EFI_STRING_ID model_name = 0;
  EFI_STRING_ID display_name = 0;
  bool locked = false;
  bool unlocked_with_master = false;
  bool prompted = false;
  // That of the last successful unlock, which a removal needs; wiped at the freeze.
  HddPasswordBuffer password{};
  EFI_HANDLE handle = nullptr;
};
static_assert(sizeof(HddSecurityDevice) == 64);
static_assert(offsetof(HddSecurityDevice, locked) == 20);
static_assert(offsetof(HddSecurityDevice, password) == 23);
static_assert(offsetof(HddSecurityDevice, handle) == 56);

struct DriveSecurityState {
  // Only filled records, in handle order.
  std::vector<HddSecurityDevice> drives;
  std::vector<EFI_HANDLE> handles;
  size_t current_hdd_index = 0;  // The drive whose page is shown.
  bool frozen = false;
  bool ahci_port_known = false;
  bool first_notification = false;
  uefi::Event ready_event;
  // Lent to the drive modules through their protocol instances.
  uint64_t lent_count = 0;
};

DriveSecurityState& DriveSecurity();

size_t EnumerateHddSecurityDevices();
HddSecurityDevice* GetHddSecurityDevice(size_t index);
Result<std::u16string> GetHddModelName(EFI_HANDLE handle);

// Upper-cases `text` in place.
EFI_STATUS UnlockHddWithPassword(std::span<char16_t> text, HddSecurityDevice& drive, bool user);
// An empty text removes the password. A locked, frozen or refusing drive gives its failure, which
// has been shown.
EFI_STATUS SetHddPassword(size_t index, std::span<char16_t> text, bool user);

// Fills the status fields of `data` for that drive and makes it the current one.
void GetHddSecurityStatus(IdeSecDevData& data, size_t index);
// Refreshes the variable for one drive; gives its display name, 0 without a drive.
EFI_STRING_ID UpdateIDESecDev(size_t index);

// For the password questions of the drive pages, which store into `IDESecDev`. Without `verify`
// the check says whether a current password must be asked for; with it, whether `text` is that
// password.
EFI_STATUS CheckHddPasswordControl(const engine::ControlInfo& control, std::span<char16_t> text,
                                   bool verify);
EFI_STATUS SetHddPasswordControl(const engine::ControlInfo& control, std::span<char16_t> text);
// Re-reads the current drive into the engine's copy of `IDESecDev`.
void RefreshHddSecurityStatus();

// The POST prompt of every locked drive not yet asked.
void PromptLockedDrives();

// A function of PostPasswordHook: whether it asked for a drive's password.
bool RegisterHddSecurityNotify();
void ProcessHddSecurityNotify();

// Once per boot. Also wipes the passwords that were kept for the drives.
void FreezeHddSecurity();

}  // namespace vorn::post
