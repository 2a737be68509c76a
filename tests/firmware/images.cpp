/*
 * Answers LoadImage, StartImage and UnloadImage without executing any PE code. Programs hands out
 * small distinct byte strings, each mapped to a function. Load takes such bytes from the caller's
 * buffer or, when that is empty, from the file or firmware volume section that the path names, and
 * maps them back to the function; StartImage then calls it with the image handle. The services are
 * plain function pointers, so they reach their state through Firmware::Current().
 */
#include "tests/firmware/images.h"

#include "platform/base/text.h"
#include "platform/uefi/file.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/services.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

Images& Self() { return Firmware::Current().images(); }

Result<uefi::LocatedDevice> DeviceOf(const uefi::DevicePath& path) {
  const bool in_flash = path.Has(DevicePathKind::kFirmwareFile);
  return uefi::LocateDevicePath(
      in_flash ? EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid,
      path);
}

Result<uefi::Buffer> ReadImage(const uefi::LocatedDevice& device) {
  if (const auto node = device.remaining.Find(DevicePathKind::kFirmwareFile)) {
    return uefi::ReadSection({device.handle, TRY(node->As<EFI_GUID>())}, EFI_SECTION_PE32);
  }
  const auto node = device.remaining.Find(DevicePathKind::kFilePath);
  if (!node) return EFI_NOT_FOUND;
  return TRY(TRY(uefi::File::OpenVolume(device.handle)).Open(Ucs2FromBytes(node->data))).ReadAll();
}

}  // namespace

Bytes Programs::Define(Entry entry, EFI_STATUS load_status) {
  // The count keeps the bytes of each program distinct: the first is "MZ program 0", the next "MZ
  // program 1".
  Bytes image = ToBytes(AsBytes("MZ program " + std::to_string(programs_.size())));
  programs_.emplace(image, Program{std::move(entry), load_status});
  return image;
}

Result<Programs::Program> Programs::Find(ByteSpan image) const {
  // The whole content is the key, so one byte more or less finds nothing.
  const auto found = programs_.find(ToBytes(image));
  if (found == programs_.end()) return EFI_UNSUPPORTED;
  return found->second;
}

void Images::Serve(EFI_BOOT_SERVICES& services) {
  services.LoadImage = [](BOOLEAN, EFI_HANDLE, const EFI_DEVICE_PATH_PROTOCOL* path,
                          const void* source, size_t size, EFI_HANDLE* handle) {
    return Self().Load(path, {static_cast<const uint8_t*>(source), size}, handle);
  };
  services.StartImage = [](EFI_HANDLE handle, size_t* exit_data_size, char16_t** exit_data) {
    if (exit_data_size) *exit_data_size = 0;
    if (exit_data) *exit_data = nullptr;
    if (!Self().images_.contains(handle)) return EFI_INVALID_PARAMETER;
    // The entry is taken out before it runs, so a second start is refused, and the function
    // survives even if it unloads its own image.
    const Programs::Entry entry = std::exchange(Self().images_.at(handle)->entry, nullptr);
    return entry ? entry(handle) : EFI_INVALID_PARAMETER;
  };
  services.UnloadImage = [](EFI_HANDLE handle) { return Self().Unload(handle); };
}

EFI_HANDLE Images::AddImage(EFI_HANDLE device, const uefi::DevicePath& file) {
  auto image = std::make_unique<Image>(Image{.file = file});
  // FilePath points into the Image's own copy of the path. The heap allocation keeps that and the
  // installed protocol in place while images_ grows.
  image->protocol = {
      .SystemTable = &uefi::SystemTable(), .DeviceHandle = device, .FilePath = image->file.get()};
  const EFI_HANDLE handle = Firmware::Current().Install(image->protocol);
  images_[handle] = std::move(image);
  return handle;
}

EFI_HANDLE Images::AddImageFromVolume(EFI_HANDLE volume, const EFI_GUID& file) {
  return AddImage(volume, uefi::DevicePath().With(DevicePathKind::kFirmwareFile, AsBytes(file)));
}

EFI_STATUS Images::Load(const EFI_DEVICE_PATH_PROTOCOL* path, ByteSpan source, EFI_HANDLE* handle) {
  // Recorded before anything can fail, so refused loads show up too.
  load_attempts.push_back(uefi::DevicePath::From(path).ValueOr({}));
  uefi::LocatedDevice device{};
  uefi::Buffer file;
  if (source.empty()) {
    device = TRY(DeviceOf(load_attempts.back()));
    file = TRY(ReadImage(device));
    // A view into file, which therefore has to live until Find has read it.
    source = file;
  }
  const Programs::Program program = TRY(Firmware::Current().programs().Find(source));
  // An image that the security policy does not trust is loaded all the same, and the caller must
  // unload it; any other refusal loads nothing.
  if (IsError(program.load_status) && program.load_status != EFI_SECURITY_VIOLATION) {
    return program.load_status;
  }
  *handle = AddImage(device.handle, device.remaining);
  images_.at(*handle)->entry = program.entry;
  return program.load_status;
}

EFI_STATUS Images::Unload(EFI_HANDLE handle) {
  if (images_.erase(handle) == 0) return EFI_INVALID_PARAMETER;
  Firmware::Current().handles().RemoveHandle(handle);
  return EFI_SUCCESS;
}

}  // namespace vorn::test
