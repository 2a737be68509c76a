#include "board/boot_manager/drive_names.h"

#include <array>

#include "platform/base/byte_reader.h"
#include "platform/base/text.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {
namespace {

// An ATA or ATAPI drive's identify data: 40 characters of model, each pair of them swapped.
constexpr size_t kIdentifySize = 512;
constexpr size_t kModelOffset = 54;
constexpr size_t kModelLength = 40;
// A SCSI inquiry, which USB drives answer too: vendor and product, padded with blanks.
constexpr size_t kInquirySize = 36;
constexpr size_t kVendorOffset = 8;
constexpr size_t kVendorLength = 8;
constexpr size_t kProductOffset = 16;
constexpr size_t kProductLength = 16;
constexpr EFI_GUID kScsiInterface = "08F74BAA-EA36-41D9-9521-21A70F8780BC"_guid;
// The firmware's NVMe driver names a namespace by its controller's serial and model fields as they
// stand, blanks and all, and the namespace: "serial-model-namespace".
constexpr size_t kNvmeSerialLength = 20;
constexpr size_t kNvmeModelLength = 40;

std::u16string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return ShownOnOneLine(Widen(text.substr(first, last - first + 1)));
}

std::optional<std::u16string> AtaModel(EFI_DISK_INFO_PROTOCOL& info) {
  std::array<char, kIdentifySize> data{};
  uint32_t size = data.size();
  if (IsError(info.Identify(&info, data.data(), &size)) || size < kModelOffset + kModelLength) {
    return std::nullopt;
  }
  std::string model(data.data() + kModelOffset, kModelLength);
  for (size_t at = 0; at + 1 < model.size(); at += 2) std::swap(model[at], model[at + 1]);
  return Trimmed(model);
}

std::optional<std::u16string> InquiryModel(EFI_DISK_INFO_PROTOCOL& info) {
  std::array<char, kInquirySize> data{};
  uint32_t size = data.size();
  if (IsError(info.Inquiry(&info, data.data(), &size)) || size < kInquirySize) return std::nullopt;
  const std::u16string vendor = Trimmed({data.data() + kVendorOffset, kVendorLength});
  const std::u16string product = Trimmed({data.data() + kProductOffset, kProductLength});
  if (vendor.empty() || product.starts_with(vendor)) return product;
  return product.empty() ? vendor : vendor + u" " + product;
}

// Of the driver that opened the drive's parent for it: an NVMe namespace's, for one.
std::optional<std::u16string> DriverGivenName(EFI_HANDLE drive) {
  for (auto path = uefi::DevicePath::Of(drive).ValueOr({}); !path.empty();) {
    path = path.WithoutLastNode();
    const auto parent = uefi::LocateDevicePath(EFI_DEVICE_PATH_PROTOCOL::kGuid, path);
    if (!parent) return std::nullopt;
    for (const EFI_GUID& protocol : uefi::ProtocolsOn(parent->handle)) {
      for (const auto& opening : uefi::OpeningsOf(parent->handle, protocol)) {
        if (!(opening.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) ||
            opening.ControllerHandle != drive) {
          continue;
        }
        auto* names = uefi::ProtocolOn<EFI_COMPONENT_NAME2_PROTOCOL>(opening.AgentHandle);
        const char16_t* name = nullptr;
        for (const char* language : {"en-US", "en"}) {
          if (names &&
              !IsError(names->GetControllerName(names, parent->handle, drive, language, &name)) &&
              name) {
            return ShownOnOneLine(name);
          }
        }
        return std::nullopt;
      }
    }
  }
  return std::nullopt;
}

// The model field of such a name; any other name as it stands.
std::u16string NvmeModel(std::u16string_view name) {
  constexpr size_t kModelStart = kNvmeSerialLength + 1;
  if (name.size() <= kModelStart + kNvmeModelLength || name[kNvmeSerialLength] != u'-' ||
      name[kModelStart + kNvmeModelLength] != u'-') {
    return std::u16string(name);
  }
  return Trimmed(Narrow(name.substr(kModelStart, kNvmeModelLength)));
}

}  // namespace

std::optional<std::u16string> DriveModel(EFI_HANDLE volume) {
  const auto path = uefi::DevicePath::Of(volume);
  if (!path) return std::nullopt;
  const auto drive = uefi::LocateDevicePath(EFI_DISK_INFO_PROTOCOL::kGuid, *path);
  if (!drive) return std::nullopt;
  auto* info = uefi::ProtocolOn<EFI_DISK_INFO_PROTOCOL>(drive->handle);
  if (!info) return std::nullopt;
  std::optional<std::u16string> model;
  if (info->Interface == EFI_DISK_INFO_PROTOCOL::kAhciInterface ||
      info->Interface == EFI_DISK_INFO_PROTOCOL::kIdeInterface) {
    model = AtaModel(*info);
  } else if (info->Interface == EFI_DISK_INFO_PROTOCOL::kUsbInterface ||
             info->Interface == kScsiInterface) {
    model = InquiryModel(*info);
  }
  if (!model || model->empty()) {
    model = DriverGivenName(drive->handle);
    if (model && path->Has(DevicePathKind::kNvme)) model = NvmeModel(*model);
  }
  if (!model || model->empty()) return std::nullopt;
  return model;
}

}  // namespace vorn::board
