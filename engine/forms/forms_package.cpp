#include "engine/forms/forms_package.h"

#include "engine/forms/ifr/form_set_header.h"
#include "platform/protocols/raid_config.h"
#include "platform/uefi/hii.h"

namespace vorn::engine {
namespace {

Result<Bytes> ExportFirstFormsPackage(EFI_HII_HANDLE handle) {
  const uefi::Buffer list = TRY(uefi::ExportPackageList(handle));
  for (const uefi::HiiPackage& package : TRY(uefi::SplitPackageList(list))) {
    if (package.type == EFI_HII_PACKAGE_FORMS) return ToBytes(package.bytes);
  }
  return EFI_NOT_FOUND;
}

}  // namespace

FormsPackage GetFormPackage(EFI_HII_HANDLE handle) {
  // To the database, no handle means every list.
  if (!handle) return nullptr;
  auto package = ExportFirstFormsPackage(handle);
  if (!package || !ReadFormSetHeader(*package)) return nullptr;
  return std::make_shared<const Bytes>(*std::move(package));
}

Result<uefi::DevicePath> GetHandleDevicePath(EFI_HII_HANDLE handle) {
  return uefi::DevicePath::Of(TRY(uefi::DriverOfPackageList(handle)));
}

Result<std::u16string> GetHandleDevicePathText(EFI_HII_HANDLE handle) {
  return TRY(GetHandleDevicePath(handle)).ToText();
}

bool IsListOfDevice(EFI_HII_HANDLE handle, const std::u16string& device_path) {
  return !device_path.empty() && GetHandleDevicePathText(handle).ValueOr({}) == device_path;
}

EFI_HII_HANDLE FindRaidHiiHandle(size_t ordinal) {
  for (const EFI_HII_HANDLE handle : uefi::ListPackageLists()) {
    const auto list = uefi::ExportPackageList(handle);
    if (!list || ByteReader(*list).Read<EFI_GUID>().ValueOr({}) != kRaidConfigGuid) continue;
    if (ordinal-- == 0) return handle;
  }
  return NoRaidHiiHandle();
}

}  // namespace vorn::engine
