#include "post/boot/disks.h"

#include <algorithm>

#include "platform/base/format.h"
#include "platform/protocols/legacy_bios.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/protocol.h"

namespace vorn::post {
namespace {

constexpr DevicePathKind kDriveNodes[] = {DevicePathKind::kAtapi, DevicePathKind::kUsb,
                                          DevicePathKind::kSata, DevicePathKind::kNvme,
                                          kLegacyDriveNode};

constexpr uint32_t kUnknownBlockSize = 0xFFFF;

const EFI_BLOCK_IO_MEDIA* MediaOf(EFI_HANDLE handle) {
  const auto* block_io = uefi::ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle);
  return block_io ? block_io->Media : nullptr;
}

bool IsPartition(EFI_HANDLE handle) {
  const auto* media = MediaOf(handle);
  return media && media->LogicalPartition;
}

// Where a partition lies does not count: it may have been moved or resized.
bool IsSamePartition(const uefi::DevicePathNode& node, const HardDriveNodeData& wanted) {
  const auto found = node.As<HardDriveNodeData>();
  return node.kind == DevicePathKind::kHardDrive && found &&
         found->PartitionNumber == wanted.PartitionNumber &&
         found->SignatureType == wanted.SignatureType &&
         std::ranges::equal(found->Signature, wanted.Signature);
}

}  // namespace

Result<uefi::DevicePath> ExpandHdDevicePath(const uefi::DevicePath& short_form) {
  if (!short_form.BeginsWith(DevicePathKind::kHardDrive)) return EFI_INVALID_PARAMETER;
  const auto wanted = TRY(short_form.Nodes().front().As<HardDriveNodeData>());
  for (EFI_HANDLE handle : uefi::HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
    if (!IsPartition(handle)) continue;
    const auto path = uefi::DevicePath::Of(handle);
    if (path && !path->empty() && IsSamePartition(path->Nodes().back(), wanted)) {
      return path->Joined(short_form.WithoutFirstNode());
    }
  }
  return EFI_NOT_FOUND;
}

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle) {
  if (!IsPartition(handle)) return handle;
  for (auto path = uefi::DevicePath::Of(handle).ValueOr({}); !path.empty();) {
    path = path.WithoutLastNode();
    const auto parent = uefi::LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, path);
    if (!parent) break;
    if (!IsPartition(parent->handle)) return parent->handle;
  }
  return handle;
}

std::optional<std::u16string> GetDiskSizeText(const uefi::DevicePath& path) {
  if (std::ranges::none_of(kDriveNodes, [&](DevicePathKind kind) { return path.Has(kind); })) {
    return std::nullopt;
  }
  const auto device = uefi::LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, path);
  const auto* media = device ? MediaOf(GetWholeDiskHandle(device->handle)) : nullptr;
  if (!media || !media->MediaPresent || media->BlockSize == kUnknownBlockSize) return std::nullopt;
  return WideSPrint(u" (%dMB) ", media->BlockSize * (media->LastBlock + 1) / kMiB);
}

std::u16string WithoutTrailingBlanks(std::u16string_view text) {
  return std::u16string(text.substr(0, text.find_last_not_of(u' ') + 1));
}

}  // namespace vorn::post
