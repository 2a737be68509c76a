#include "post/boot/boot_image.h"

#include "engine/core/flow_state.h"
#include "engine/flow/post_flow_protocol.h"
#include "engine/strings/hii_strings.h"
#include "platform/base/scope.h"
#include "platform/base/text.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/abi/usb.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/image.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/usb_io.h"
#include "post/boot/disks.h"
#include "post/boot/launch.h"
#include "post/boot/ports.h"
#include "post/core/bgrt.h"
#include "post/text/text_screen.h"
#include "resources/strings/common.h"
#include "resources/strings/post.h"

namespace vorn::post {
namespace {

using uefi::DevicePath;

// An image that may not run is loaded all the same, and unloaded by the wrapper.
Result<EFI_HANDLE> LoadImage(const DevicePath& path) { return uefi::LoadImage(path.get()); }

Result<EFI_HANDLE> LoadOrComplain(const DevicePath& path) {
  auto image = LoadImage(path);
  ShowSecureBootViolation(image.status());
  return image;
}

Result<DevicePath> LoaderOn(EFI_HANDLE volume) {
  return TRY(DevicePath::Of(volume)).WithFile(kRemovableMediaLoader);
}

template <typename T>
bool MatchesOrIsWildcard(T wanted, T found) {
  return wanted == found || wanted == static_cast<T>(-1);
}

bool IsOfClass(const uefi::UsbIo& usb, const EFI_USB_DEVICE_DESCRIPTOR& device,
               const UsbClassNodeData& wanted) {
  UsbClassNodeData found{device.IdVendor, device.IdProduct, device.DeviceClass,
                         device.DeviceSubClass, device.DeviceProtocol};
  // Drives leave the device's class 0 and state it in the interface.
  if (device.DeviceClass == 0 && wanted.DeviceClass != 0) {
    if (const auto interface = usb.InterfaceDescriptor()) {
      found.DeviceClass = interface->InterfaceClass;
      found.DeviceSubClass = interface->InterfaceSubClass;
      found.DeviceProtocol = interface->InterfaceProtocol;
    }
  }
  return MatchesOrIsWildcard(wanted.VendorId, found.VendorId) &&
         MatchesOrIsWildcard(wanted.ProductId, found.ProductId) &&
         MatchesOrIsWildcard(wanted.DeviceClass, found.DeviceClass) &&
         MatchesOrIsWildcard(wanted.DeviceSubClass, found.DeviceSubClass) &&
         MatchesOrIsWildcard(wanted.DeviceProtocol, found.DeviceProtocol);
}

std::u16string SerialNumber(const uefi::UsbIo& usb, uint8_t string_index) {
  if (string_index == 0) return {};
  const auto languages = usb.Languages();
  if (!languages || languages->empty()) return {};
  return usb.String(languages->front(), string_index).ValueOr({});
}

bool IsDescribedBy(const uefi::UsbIo& usb, const uefi::DevicePathNode& node) {
  const auto described = usb.DeviceDescriptor();
  if (!described) return false;
  const EFI_USB_DEVICE_DESCRIPTOR& device = *described;
  if (node.kind == DevicePathKind::kUsbClass) {
    const auto wanted = node.As<UsbClassNodeData>();
    return wanted && IsOfClass(usb, device, *wanted);
  }
  ByteReader in(node.data);
  const auto wanted = in.Read<UsbWwidNodeData>();
  return wanted && wanted->VendorId == device.IdVendor && wanted->ProductId == device.IdProduct &&
         Ucs2FromBytes(in.Rest()) == SerialNumber(usb, device.StrSerialNumber);
}

bool HasLoader(EFI_HANDLE volume) {
  if (!uefi::ProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume)) return false;
  const auto image = LoadImage(LoaderOn(volume).ValueOr({}));
  // Only the loading was the question; an image that stays loaded does no harm.
  if (image) IgnoreError(uefi::UnloadImage(*image));
  return static_cast<bool>(image);
}

Result<EFI_HANDLE> VolumeNamedBy(const DevicePath& path) {
  if (const auto usb_volume = FindUsbBootVolume(path)) return usb_volume;
  const auto volume = uefi::LocateDevicePath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path);
  if (!volume || !volume->remaining.empty()) return EFI_NOT_FOUND;
  return volume->handle;
}

// A read makes the drive notice a medium that was changed.
void TouchMedium(EFI_HANDLE volume) {
  const uefi::BlockIo drive(uefi::ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(volume));
  if (!drive) return;
  if (auto block = uefi::Buffer::Allocate(drive.BlockSize())) {
    // Reading is only to wake the medium; what it reads is not wanted.
    IgnoreError(drive.Read(0, MutableByteSpan(block->data(), block->size())));
  }
}

struct ViolationBoxes {
  size_t shown = 0;
};

void ShowViolationBox() {
  ++Global<ViolationBoxes>().shown;
  // The box is drawn in whatever mode the console keeps.
  IgnoreError(SetTextMode());
  ClearScreen();
  const EFI_STRING_ID label = strings::kOk;
  uint8_t answer = kNoButtonChosen;
  // The box only tells; the boot goes on to the next option whatever it answers.
  IgnoreError(engine::PostFlowInterface().DisplayPostMessageBoxWithButtons(
      engine::OwnText(strings::kSecureBootViolationTitle).c_str(),
      engine::OwnText(strings::kSecureBootViolationMessage).c_str(), nullptr,
      MessageBoxKind::kCritical, MessageBoxButtons::kCustom, &label, 1, nullptr, 0, &answer,
      nullptr));
}

}  // namespace

Result<EFI_HANDLE> LoadBootImage(const DevicePath& option_path) {
  const DevicePath path = ExpandHdDevicePath(option_path).ValueOr(option_path);
  if (const auto image = LoadOrComplain(path)) return image;
  if (!IsError(Port<DriverHealthPort>().RepairBootDeviceHealth(path))) {
    if (const auto image = LoadOrComplain(path)) return image;
  }
  const EFI_HANDLE volume = TRY(VolumeNamedBy(path));
  const DevicePath loader = TRY(LoaderOn(volume));
  TouchMedium(volume);
  return LoadOrComplain(loader);
}

Result<EFI_HANDLE> FindUsbBootVolume(const DevicePath& path) {
  if (!path.BeginsWith(DevicePathKind::kUsbClass) && !path.BeginsWith(DevicePathKind::kUsbWwid)) {
    return EFI_NOT_FOUND;
  }
  for (EFI_HANDLE device : uefi::HandlesWith<EFI_USB_IO_PROTOCOL>()) {
    auto* usb = uefi::ProtocolOn<EFI_USB_IO_PROTOCOL>(device);
    if (!usb || !IsDescribedBy(uefi::UsbIo(usb), path.Nodes().front())) continue;
    for (const auto& opening : uefi::OpeningsOf(device, EFI_DISK_IO_PROTOCOL::kGuid)) {
      if (HasLoader(opening.ControllerHandle)) return opening.ControllerHandle;
    }
  }
  return EFI_NOT_FOUND;
}

size_t SecureBootViolationsShown() { return Global<ViolationBoxes>().shown; }

void ShowSecureBootViolation(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  {
    const engine::PostFlowState earlier = engine::Flow().ShowPostErrorBox();
    const ScopeExit restore([earlier] { engine::Flow().RestorePostFlowState(earlier); });
    ShowViolationBox();
  }
  ClearBgrtDisplayedStatus();
}

void ShowSecureBootViolationLegacy(EFI_STATUS status) {
  if (status == EFI_SECURITY_VIOLATION) ShowViolationBox();
}

}  // namespace vorn::post
