#include "update/net/download.h"

#include "platform/uefi/device_path.h"
#include "platform/uefi/file.h"
#include "platform/uefi/protocol.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

// Only a stick on a root port counts: ACPI, then PCI, then USB.
bool IsDirectUsbVolume(EFI_HANDLE handle) {
  const auto path = uefi::DevicePath::Of(handle);
  if (!path) return false;
  const std::vector<uefi::DevicePathNode> nodes = path->Nodes();
  constexpr DevicePathKind kPrefix[] = {DevicePathKind::kAcpi, DevicePathKind::kPci,
                                        DevicePathKind::kUsb};
  if (nodes.size() < std::size(kPrefix)) return false;
  for (size_t i = 0; i < std::size(kPrefix); ++i) {
    if (nodes[i].kind != kPrefix[i]) return false;
  }
  return true;
}

EFI_STATUS WriteWhole(EFI_HANDLE volume, std::u16string_view name, ByteSpan data) {
  auto root = TRY(uefi::File::OpenVolume(volume));
  auto file = TRY(root.Open(name, uefi::FileMode::kCreate));
  TRY(file.Resize(0));  // A longer old file would keep its tail.
  TRY(file.Write(data));
  return file.Flush();
}

}  // namespace

Result<DownloadedFile> DownloadFile(HttpConnection& connection, std::string_view host,
                                    std::string_view path, bool unzip) {
  DebugPrint("Download_File");
  DownloadedFile file{.zip = {}, .image = std::nullopt};
  auto zip = connection.HTTP_GET(host, path);
  if (!zip) {
    DebugPrint("HTTP_RecieveFile Fail");
    return zip.status();
  }
  file.zip = *std::move(zip);
  DebugPrint("HTTPptr->zipRomSize = %ld", file.zip.size);
  if (!unzip) return file;
  auto entry = Unzip_ROM({file.zip.bytes.data(), static_cast<size_t>(file.zip.size)});
  if (!entry) {
    DebugPrint("File Unzip fail, Status = %r", entry.status());
    return entry.status();
  }
  file.image = *std::move(entry);
  return file;
}

EFI_STATUS CopyFileToUSB(std::u16string_view name, ByteSpan data) {
  DebugPrint("CopyFileToUSB");
  EFI_STATUS last = EFI_NOT_FOUND;
  for (const EFI_HANDLE volume : uefi::HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (!IsDirectUsbVolume(volume)) continue;
    DebugPrint("KLQ #1 found usb device");
    last = WriteWhole(volume, name, data);
    DebugPrint("KLQ #4 FileHandleWrite Status = %r", last);
  }
  return last;
}

}  // namespace vorn::net
