// A SATA drive with the ATA security feature set, behind the drive modules' HddPasswordProtocol.
// The drive keeps what it was told across power cycles in a board variable; like a drive's own
// reserved area it holds only digests of the passwords, never their text.
#include <array>

#include "board/common/board.h"
#include "platform/base/global.h"
#include "platform/base/secret.h"
#include "platform/protocols/hdd_password.h"
#include "platform/uefi/abi/device_path.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/method.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/variable.h"

namespace vorn::board {
namespace {

constexpr uefi::VariableKey kDriveStateVariable{u"DriveSecurityModel", kBoardGuid};

// ATA stops taking unlock attempts after five wrong ones until the next power cycle.
constexpr uint8_t kUnlockAttempts = 5;
constexpr uint8_t kAhciFunction = 2;
constexpr uint8_t kLpcDevice = 0x1F;
constexpr uint32_t kPciRootHid = 0x0A0341D0;
constexpr uint16_t kDrivePort = 0;
constexpr uint16_t kNoPortMultiplier = 0xFFFF;
constexpr char16_t kModelName[] = u"VORN SSD 240G";

using Digest = uint64_t;

// What survives a power cycle.
struct [[gnu::packed]] StoredDriveState {
  uint8_t user_set = 0;
  uint8_t master_set = 0;
  Digest user = 0;
  Digest master = 0;
};

// FNV-1a over the whole zero-padded buffer, so that trailing zeros matter as a drive's compare
// does.
Digest DigestOf(const uint8_t* password) {
  constexpr Digest kOffsetBasis = 0xCBF29CE484222325;
  constexpr Digest kPrime = 0x100000001B3;
  Digest digest = kOffsetBasis;
  for (size_t i = 0; i < kHddPasswordLength; ++i) digest = (digest ^ password[i]) * kPrime;
  return digest;
}

// The AHCI bus driver's device record, as far as the setup reads it.
struct IdentifyEntry {
  uint64_t reserved = 0;
  const char16_t* model_name = nullptr;
};

struct AhciDeviceRecord {
  std::array<uint8_t, kAhciIdentifyEntryOffset> reserved{};
  const IdentifyEntry* identify = nullptr;
};
static_assert(offsetof(AhciDeviceRecord, identify) == kAhciIdentifyEntryOffset);

class Drive : public HddPasswordProtocol, public EFI_DISK_INFO_PROTOCOL {
 public:
  EFI_STATUS Start() {
    LoadState();
    FillModelName();
    identify_.model_name = model_name_.data();
    record_.identify = &identify_;
    ReturnSecurityStatus = uefi::Method<&Drive::Status>;
    SecuritySetPassword = uefi::Method<&Drive::SetPassword>;
    SecurityUnlockPassword = uefi::Method<&Drive::Unlock>;
    SecurityDisablePassword = uefi::Method<&Drive::Disable>;
    SecurityFreezeLock = uefi::Method<&Drive::Freeze>;
    ReturnIdePasswordFlags = uefi::Method<&Drive::PasswordFlags>;
    DeviceRecord = &record_;
    BusType = HddBusType::kAhci;
    Interface = EFI_DISK_INFO_PROTOCOL::kAhciInterface;
    WhichIde = [](EFI_DISK_INFO_PROTOCOL*, uint32_t* channel, uint32_t* device) {
      *channel = kDrivePort;
      *device = 0;
      return EFI_SUCCESS;
    };
    path_ =
        uefi::DevicePath()
            .With(DevicePathKind::kAcpi, AsBytes(AcpiNodeData{kPciRootHid, 0}))
            .With(DevicePathKind::kPci, AsBytes(PciNodeData{kAhciFunction, kLpcDevice}))
            .With(DevicePathKind::kSata, AsBytes(SataNodeData{kDrivePort, kNoPortMultiplier, 0}));
    path_installation_ =
        TRY(uefi::Installation::Make(EFI_DEVICE_PATH_PROTOCOL::kGuid, path_.get()));
    const EFI_HANDLE handle = path_installation_.handle();
    disk_info_ = TRY(uefi::Installation::Make(EFI_DISK_INFO_PROTOCOL::kGuid,
                                              static_cast<EFI_DISK_INFO_PROTOCOL*>(this), handle));
    password_ = TRY(uefi::Installation::Make(HddPasswordProtocol::kGuid,
                                             static_cast<HddPasswordProtocol*>(this), handle));
    // Tells the setup that the drive is ready to be asked for its password.
    ready_ = TRY(uefi::Installation::Make(kHddReadyGuid, nullptr, handle));
    return EFI_SUCCESS;
  }

 private:
  void LoadState() {
    stored_ = uefi::GetVariableAs<StoredDriveState>(kDriveStateVariable).ValueOr({});
    locked_ = stored_.user_set != 0;
  }

  EFI_STATUS SaveState() {
    return uefi::SetVariable(kDriveStateVariable, uefi::kPersistentBootTime, AsBytes(stored_));
  }

  void FillModelName() {
    model_name_.fill(u' ');
    std::ranges::copy(std::u16string_view(kModelName), model_name_.begin());
    model_name_.back() = 0;
  }

  uint16_t StatusWord() const {
    uint16_t status = ToUnderlying(HddSecurityStatus::kSupported);
    if (stored_.user_set) status |= ToUnderlying(HddSecurityStatus::kEnabled);
    if (locked_) status |= ToUnderlying(HddSecurityStatus::kLocked);
    if (frozen_) status |= ToUnderlying(HddSecurityStatus::kFrozen);
    if (failed_unlocks_ >= kUnlockAttempts) {
      status |= ToUnderlying(HddSecurityStatus::kAttemptsExpired);
    }
    return status;
  }

  bool Matches(HddPasswordKind which, const uint8_t* password) const {
    const Digest digest = DigestOf(password);
    if (which == HddPasswordKind::kUser) return stored_.user_set && stored_.user == digest;
    return stored_.master_set && stored_.master == digest;
  }

  EFI_STATUS Status(uint16_t* status) {
    *status = StatusWord();
    return EFI_SUCCESS;
  }

  // A locked or frozen drive aborts the command, which the bus driver reports as a device error.
  EFI_STATUS SetPassword(HddPasswordKind which, const uint8_t* password, uint16_t) {
    if (locked_ || frozen_) return EFI_DEVICE_ERROR;
    const Digest digest = DigestOf(password);
    if (which == HddPasswordKind::kUser) {
      stored_.user_set = 1;
      stored_.user = digest;
    } else {
      stored_.master_set = 1;
      stored_.master = digest;
    }
    return SaveState();
  }

  EFI_STATUS Unlock(HddPasswordKind which, const uint8_t* password) {
    if (frozen_ || failed_unlocks_ >= kUnlockAttempts) return EFI_DEVICE_ERROR;
    if (!Matches(which, password)) {
      ++failed_unlocks_;
      return EFI_DEVICE_ERROR;
    }
    locked_ = false;
    return EFI_SUCCESS;
  }

  EFI_STATUS Disable(HddPasswordKind which, const uint8_t* password) {
    if (locked_ || frozen_ || !Matches(which, password)) return EFI_DEVICE_ERROR;
    stored_.user_set = 0;
    stored_.user = 0;
    return SaveState();
  }

  EFI_STATUS Freeze() {
    if (locked_) return EFI_DEVICE_ERROR;
    frozen_ = true;
    return EFI_SUCCESS;
  }

  EFI_STATUS PasswordFlags(uint32_t* flags) {
    *flags = 0;
    if (stored_.master_set) *flags |= kHddMasterPasswordAllowed;
    if (stored_.user_set) *flags |= kHddSecondPasswordFlag;
    return EFI_SUCCESS;
  }

  StoredDriveState stored_;
  bool locked_ = false;
  bool frozen_ = false;
  uint8_t failed_unlocks_ = 0;
  std::array<char16_t, kModelNameLength + 1> model_name_{};
  IdentifyEntry identify_;
  AhciDeviceRecord record_;
  uefi::DevicePath path_;
  uefi::Installation path_installation_;
  uefi::Installation disk_info_;
  uefi::Installation password_;
  uefi::Installation ready_;
};

}  // namespace

EFI_STATUS StartDriveSecurity(EFI_HANDLE) { return Global<Drive>().Start(); }

}  // namespace vorn::board
