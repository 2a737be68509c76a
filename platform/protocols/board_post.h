// The board modules that have a say in the POST.
#pragma once

#include "platform/protocols/post_flow.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/variable.h"

// What the board found wrong at power-on, and its way of asking the user about it.
struct BoardPostStatusProtocol {
  static constexpr EFI_GUID kGuid = "3EBBF3E6-455B-4526-8645-AE5DF327FBCD"_guid;
  static constexpr uint64_t kUserWantsSetup = 0x88000001;

  uint8_t reserved0;
  uint8_t has_error;
  uint8_t has_notice;
  uint8_t reserved3[5];
  // Shows the findings. Either the result or the flag says that the user chose setup.
  uint64_t (*QuerySetup)(BOOLEAN* enter_setup);
  void* reserved_operations[2];
  void (*RunBoardAction)();
};
static_assert(sizeof(BoardPostStatusProtocol) == 40);

struct BoardPostStatusCheckProtocol {
  static constexpr EFI_GUID kGuid = "E9B69347-0A01-43BE-99C1-85C0E146D4E0"_guid;

  // Succeeds when the status may be used.
  EFI_STATUS (*Check)(BoardPostStatusProtocol* status);
};

struct CmosFailFlag {
  uint8_t reserved;
  uint8_t failed;
};
inline constexpr vorn::uefi::VariableKey kCmosFailFlagVariable{
    u"CMOSfailflag", "C89DC9C7-5105-472C-A743-B1621E142B41"_guid};

// Gets a turn each time the POST keys are polled.
struct PlatformTickProtocol {
  static constexpr EFI_GUID kGuid = "C7D5F90C-142D-4378-9CEA-50999C883913"_guid;

  void* reserved;
  EFI_STATUS (*Tick)(PlatformTickProtocol* self, uint64_t reserved);
};

// Boots what the fast-boot module has chosen.
struct OutsideBootProtocol {
  static constexpr EFI_GUID kGuid = "30CB7768-ECDE-445A-BAAC-665445095522"_guid;

  EFI_STATUS (*Launch)();
};

// Behind BootFlow::kShowImage.
struct BootFlowImageProtocol {
  static constexpr EFI_GUID kGuid = "8FE545E5-DCA9-4D52-BFCD-8F13E717015F"_guid;

  // Does the work that the picture announces.
  EFI_STATUS (*Proceed)();
  // The image stays the module's. A BMP file says its own size.
  EFI_STATUS (*GetImage)(size_t* x, size_t* y, const uint8_t** image);
};

// Further pictures for the logo screen.
struct EFI_OEM_BADGING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "170E13C0-BF1B-4218-871D-2ABDC6F887BC"_guid;

  // Fails after the last instance. The caller frees the data.
  EFI_STATUS (*GetImage)(EFI_OEM_BADGING_PROTOCOL* This, uint32_t* Instance, uint32_t* Format,
                         uint8_t** ImageData, size_t* ImageSize, ImagePlacement* Attribute,
                         size_t* CoordinateX, size_t* CoordinateY);
};

namespace vorn {

struct OemBadge {
  uefi::Buffer image;
  ImagePlacement placement = ImagePlacement::kCenter;
  size_t x = 0;
  size_t y = 0;
};

// Fails after the last one.
inline Result<OemBadge> GetOemBadge(EFI_OEM_BADGING_PROTOCOL& badging, uint32_t instance) {
  uint32_t format = 0;
  uint8_t* data = nullptr;
  size_t size = 0;
  OemBadge badge;
  TRY(badging.GetImage(&badging, &instance, &format, &data, &size, &badge.placement, &badge.x,
                       &badge.y));
  badge.image = uefi::Buffer::Adopt(data, data ? size : 0);
  return badge;
}

// The board is told, not asked: what it answers changes nothing of the POST's.
inline void TellPlatformTick(PlatformTickProtocol& platform) {
  IgnoreError(platform.Tick(&platform, 0));  // As the line above says.
}

}  // namespace vorn

struct VersionRecordProtocol {
  static constexpr EFI_GUID kGuid = "17843A87-5EC9-4AD4-BE5E-E9EEEA706525"_guid;
  // ASCII: "a.bb.cccc yyyy".
  static constexpr uint8_t kSetupVersion = 18;

  void* reserved[3];
  EFI_STATUS (*GetRecord)(uint8_t number, const char** record, uint8_t* size);
};

// Of a platform module that may ask for the user's password before we do.
struct PlatformSecurityData {
  static constexpr EFI_GUID kGuid = "0302CB4F-AF05-4A16-99A9-31ADCF870890"_guid;

  uint8_t password_checked;
  uint8_t reserved[0x44];
  uint8_t check_again;
};
// One byte. Unless it is 0, we ask all the same.
inline constexpr vorn::uefi::VariableKey kCheckUserPasswordVariable{
    u"CheckUserPSW", "EF08280A-BC68-491B-AB3B-592562DAE583"_guid};

// Files of the firmware volume, each a raw section with a BMP or JPEG picture.
inline constexpr EFI_GUID kLogoFileGuid = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"_guid;
inline constexpr EFI_GUID kSmallLogoFileGuid = "63819805-67BB-46EF-AA8D-1524A19A01E4"_guid;
inline constexpr EFI_GUID kUhdPromptFileGuid = "88EAB212-C64F-4DE0-B83C-0DBE614EEACC"_guid;
