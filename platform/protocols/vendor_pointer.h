// The firmware core's pointer driver. The graphical setup does not run without it.
#pragma once

#include <cstddef>

#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"

// One at a time: the button that is held, or a notch of the wheel.
enum class PointerButtonCode : uint32_t {
  kNone = 0,
  kRight = 1,
  kMiddle = 4,
  kLeft = 6,
  kWheelUp = 7,
  kWheelDown = 10,
};

enum class PointerScreenMode : uint32_t { kGraphics = 3 };

enum class PointerReporting : uint32_t { kOff = 0, kOn = 2 };

struct VendorPointerProtocol {
  static constexpr EFI_GUID kGuid = "C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid;
  using Self = VendorPointerProtocol;
  using Reserved = void*;

  BOOLEAN Present;
  // Refreshes what GetPosition and GetButtons give.
  EFI_STATUS (*Poll)(Self* self);
  // Positions stay within these, the right and the bottom excluded.
  EFI_STATUS (*SetRange)(Self* self, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Start undoes Stop, which is for the time that another program owns the screen.
  EFI_STATUS (*Start)(Self* self);
  EFI_STATUS (*Stop)(Self* self);
  Reserved reserved_1;
  EFI_STATUS (*GetPosition)(Self* self, int32_t* x, int32_t* y, int32_t* z);
  Reserved reserved_2;
  // Takes the devices. Release gives them back.
  EFI_STATUS (*Initialize)(Self* self, PointerScreenMode mode);
  EFI_STATUS (*GetButtons)(Self* self, PointerButtonCode* code);
  Reserved reserved_3[2];
  EFI_STATUS (*Release)(Self* self);
  Reserved reserved_4[3];
  EFI_STATUS (*SetReporting)(Self* self, PointerReporting reporting);
  Reserved reserved_5[2];
  // The pointer is in use, so that slow periodic work had better wait.
  BOOLEAN (*IsBusy)(Self* self);
};
static_assert(offsetof(VendorPointerProtocol, Poll) == 0x08);
static_assert(offsetof(VendorPointerProtocol, GetPosition) == 0x30);
static_assert(offsetof(VendorPointerProtocol, GetButtons) == 0x48);
static_assert(offsetof(VendorPointerProtocol, Release) == 0x60);
static_assert(offsetof(VendorPointerProtocol, SetReporting) == 0x80);
static_assert(sizeof(VendorPointerProtocol) == 0xA0);

namespace vorn {

struct PointerPosition {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
};

// A thin wrapper over the driver. It holds an interface that the firmware owns, and may hold none;
// the caller checks before use.
class VendorPointer {
 public:
  VendorPointer() = default;
  explicit VendorPointer(VendorPointerProtocol* pointer) : pointer_(pointer) {}
  // The one that the firmware offers, if any.
  static VendorPointer Find();

  explicit operator bool() const { return pointer_ != nullptr; }
  // For a caller that hands the driver on to another.
  VendorPointerProtocol* get() const { return pointer_; }

  // Takes the devices, and Release gives them back.
  EFI_STATUS Initialize(PointerScreenMode mode) const;
  EFI_STATUS Release() const;
  // Start undoes Stop, which is for the time that another program owns the screen.
  EFI_STATUS Start() const;
  EFI_STATUS Stop() const;
  // Positions stay within these, the right and the bottom excluded.
  EFI_STATUS SetRange(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
  EFI_STATUS SetReporting(PointerReporting reporting) const;

  // Refreshes what Position and Button give.
  EFI_STATUS Poll() const;
  Result<PointerPosition> Position() const;
  Result<PointerButtonCode> Button() const;

  // The pointer is in use, so that slow periodic work had better wait. A driver that cannot
  // tell is never busy.
  bool IsBusy() const;

 private:
  VendorPointerProtocol* pointer_ = nullptr;
};

}  // namespace vorn
