// The drive modules' interface to a drive's ATA security feature set, one instance per drive, and
// the signals that go with it.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"
#include "platform/uefi/variable.h"

enum class HddPasswordKind : uint16_t { kUser = 0, kMaster = 1 };

// The security status word.
enum class HddSecurityStatus : uint16_t {
  kSupported = 0x01,
  kEnabled = 0x02,
  kLocked = 0x04,
  kFrozen = 0x08,
  kAttemptsExpired = 0x10,
};

// ReturnIdePasswordFlags.
inline constexpr uint32_t kHddMasterPasswordAllowed = 1u << 16;
inline constexpr uint32_t kHddSecondPasswordFlag = 1u << 17;

inline constexpr size_t kHddPasswordLength = 32;
// Upper-case ASCII, zero-padded, with room for a terminator.
using HddPasswordBuffer = uint8_t[kHddPasswordLength + 1];

enum class HddBusType : uint32_t { kIde = 0, kAhci = 1, kNvme = 2 };

// Where a bus driver's device record keeps the model name (CHAR16, blank-padded to 40): a pointer
// at the record's offset leads to an entry that holds a pointer to the string at kModelNameEntry.
inline constexpr size_t kAhciIdentifyEntryOffset = 0x228;
inline constexpr size_t kIdeIdentifyEntryOffset = 0x2A0;
inline constexpr size_t kNvmeControllerOffset = 0x28;
inline constexpr size_t kNvmeIdentifyEntryOffset = 0x178;
inline constexpr size_t kModelNameEntryOffset = 8;
inline constexpr size_t kModelNameLength = 40;

struct HddPasswordProtocol {
  static constexpr EFI_GUID kGuid = "F4F63529-281E-4040-A313-C1D6766384BE"_guid;
  using Self = HddPasswordProtocol;

  EFI_STATUS (*ReturnSecurityStatus)(Self* This, uint16_t* Status);
  EFI_STATUS (*SecuritySetPassword)(Self* This, HddPasswordKind Which, const uint8_t* Password,
                                    uint16_t RevisionCode);
  EFI_STATUS (*SecurityUnlockPassword)(Self* This, HddPasswordKind Which, const uint8_t* Password);
  EFI_STATUS (*SecurityDisablePassword)(Self* This, HddPasswordKind Which, const uint8_t* Password);
  EFI_STATUS (*SecurityFreezeLock)(Self* This);
  void* Reserved;
  EFI_STATUS (*ReturnIdePasswordFlags)(Self* This, uint32_t* Flags);
  const void* DeviceRecord;
  HddBusType BusType;
  // Filled by the setup with the addresses of its drive count and drive table.
  const void* DriveCount;
  const void* DriveTable;
};
static_assert(sizeof(HddPasswordProtocol) == 88);

namespace vorn {

// The drive's commands, each with a password of kHddPasswordLength bytes.
inline Result<uint16_t> ReadSecurityStatus(HddPasswordProtocol& drive) {
  uint16_t status = 0;
  TRY(drive.ReturnSecurityStatus(&drive, &status));
  return status;
}

inline Result<uint32_t> ReadPasswordFlags(HddPasswordProtocol& drive) {
  uint32_t flags = 0;
  TRY(drive.ReturnIdePasswordFlags(&drive, &flags));
  return flags;
}

inline EFI_STATUS SetDrivePassword(HddPasswordProtocol& drive, HddPasswordKind which,
                                   const uint8_t* password) {
  return drive.SecuritySetPassword(&drive, which, password, 0);
}

inline EFI_STATUS UnlockDrive(HddPasswordProtocol& drive, HddPasswordKind which,
                              const uint8_t* password) {
  return drive.SecurityUnlockPassword(&drive, which, password);
}

inline EFI_STATUS DisableDrivePassword(HddPasswordProtocol& drive, HddPasswordKind which,
                                       const uint8_t* password) {
  return drive.SecurityDisablePassword(&drive, which, password);
}

// Until the next power cycle the drive takes no security command.
inline EFI_STATUS FreezeDriveSecurity(HddPasswordProtocol& drive) {
  return drive.SecurityFreezeLock(&drive);
}

}  // namespace vorn

// Installed by the drive modules once the drives are ready.
inline constexpr EFI_GUID kHddReadyGuid = "AD77AE29-4C20-4FDD-8504-8176619B676A"_guid;
// A marker put on each handle that the setup has processed.
inline constexpr EFI_GUID kHddHandleProcessedGuid = "1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"_guid;
// Installed, or reinstalled, once the drives have been processed.
inline constexpr EFI_GUID kHddSecurityDoneGuid = "6DE538E4-E391-4881-806C-C8F966FBEE35"_guid;
// Signalled around a drive's password prompt.
inline constexpr EFI_GUID kHddPromptStartGuid = "8E8D584A-6E32-44BF-B96E-1D2707C4EB5C"_guid;
inline constexpr EFI_GUID kHddPromptEndGuid = "E22AF903-FD6F-4D22-94CE-F849C614C345"_guid;

// The setup's view of the drive whose page is shown, kept as a boot-time variable.
inline constexpr vorn::uefi::VariableKey kIdeSecDevVariable{
    u"IDESecDev", "3DD0DE67-02D7-4129-914A-9F377CC34B0D"_guid};
inline constexpr size_t kDrivePasswordQuestionSize = 64;

struct [[gnu::packed]] IdeSecDevData {
  uint16_t drive_count;
  uint16_t supported;
  uint16_t enabled;
  uint16_t locked;
  uint16_t frozen;
  uint16_t second_flag;
  uint16_t master_allowed;
  uint16_t user_question_shown;
  uint16_t master_question_shown;
  uint8_t user_password[kDrivePasswordQuestionSize];
  uint8_t master_password[kDrivePasswordQuestionSize];
};
static_assert(sizeof(IdeSecDevData) == 146);
inline constexpr uint16_t kUserPasswordQuestionOffset = offsetof(IdeSecDevData, user_password);
