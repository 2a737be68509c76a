/*
 * Unpacks a firmware volume image into a map of files by GUID, then answers the firmware volume
 * protocol from that map. The constructor does all the parsing of the volume and its file headers;
 * sections inside a file are walked only when one is asked for. Connect publishes the object,
 * which must then stay where it is.
 */
#include "tests/firmware/firmware_volume.h"

#include "platform/uefi/method.h"
#include "tests/firmware/firmware.h"
#include "tests/firmware/sized_answer.h"

namespace vorn::test {
namespace {

// Into the caller's buffer if there is one, else into a new pool block.
EFI_STATUS Answer(ByteSpan data, void** buffer, size_t* size) {
  // Three cases: a caller's buffer is filled, a null *buffer receives a new pool block, and a null
  // buffer means that only the size is wanted.
  if (buffer && *buffer) return AnswerSized(data, size, *buffer);
  if (buffer) *buffer = Firmware::Current().pool().Copy(data);
  *size = data.size();
  return EFI_SUCCESS;
}

}  // namespace

FirmwareVolume::FirmwareVolume(ByteReader volume)
    : EFI_FIRMWARE_VOLUME2_PROTOCOL{.ReadFile = uefi::Method<&FirmwareVolume::WholeFile>,
                                    .ReadSection = uefi::Method<&FirmwareVolume::Section>,
                                    .GetNextFile = uefi::Method<&FirmwareVolume::NextFile>,
                                    .KeySize = sizeof(size_t)} {
  size_t offset = volume.Peek<EFI_FIRMWARE_VOLUME_HEADER>()->HeaderLength;
  while (const auto header = volume.ReadAt<EFI_FFS_FILE_HEADER>(offset)) {
    const size_t size = header->Size.value();
    // A size field with all bits set is flash that was never written, so no file follows.
    if (size == Size24::kMax) break;  // Erased space.
    if (header->Type != EFI_FV_FILETYPE_FFS_PAD)
      files_[header->Name] = {
          header->Type, ToBytes(*volume.Slice(offset + sizeof(*header), size - sizeof(*header)))};
    // Files start at aligned offsets: with an alignment of 8, a file of 30 bytes at 72 ends at
    // 102, and the next starts at 104.
    offset = AlignUp(offset + size, EFI_FFS_FILE_HEADER::kAlignment);
  }
}

EFI_HANDLE FirmwareVolume::Connect() {
  Firmware& firmware = Firmware::Current();
  const EFI_GUID name{.Data1 = static_cast<uint32_t>(firmware.handles().history().size())};
  const auto path = uefi::DevicePath().With(DevicePathKind::kFirmwareVolume, AsBytes(name));
  return firmware.Install<EFI_FIRMWARE_VOLUME2_PROTOCOL>(*this,
                                                         firmware.handles().AddDevicePath(path));
}

EFI_STATUS FirmwareVolume::WholeFile(const EFI_GUID* name, void** buffer, size_t* size,
                                     EFI_FV_FILETYPE* type, uint32_t*, uint32_t*) {
  if (!files_.contains(*name)) return EFI_NOT_FOUND;
  *type = files_.at(*name).type;
  return Answer(files_.at(*name).contents, buffer, size);
}

EFI_STATUS FirmwareVolume::Section(const EFI_GUID* name, EFI_SECTION_TYPE type, size_t instance,
                                   void** buffer, size_t* size, uint32_t*) {
  if (!files_.contains(*name) || files_.at(*name).type == EFI_FV_FILETYPE_RAW) return EFI_NOT_FOUND;
  const ByteReader file(files_.at(*name).contents);
  size_t offset = 0;
  while (const auto header = file.ReadAt<EFI_COMMON_SECTION_HEADER>(offset)) {
    const ByteSpan data =
        TRY(file.Slice(offset + sizeof(*header), header->Size.value() - sizeof(*header)));
    // The count falls only when the type matches, so instance 1 passes over the first match and
    // returns the second. Sections nested inside another are not searched.
    if (header->Type == type && instance-- == 0) return Answer(data, buffer, size);
    offset = AlignUp(offset + header->Size.value(), EFI_COMMON_SECTION_HEADER::kAlignment);
  }
  return EFI_NOT_FOUND;
}

// The key counts the files that the walk has passed.
EFI_STATUS FirmwareVolume::NextFile(void* key, EFI_FV_FILETYPE* type, EFI_GUID* name, uint32_t*,
                                    size_t* size) {
  // A reference into the caller's key, so the count survives between calls; the caller starts it
  // at zero. Files of another type count as passed too. Looking for the type of the first and
  // third of three files, the key goes from 0 to 1, then from 1 to 3. The type found overwrites
  // *type, so a search for all types must set it again before each call.
  for (size_t& passed = *static_cast<size_t*>(key); passed < files_.size();) {
    const auto& [file_name, file] = *std::next(files_.begin(), static_cast<ptrdiff_t>(passed++));
    if (*type != EFI_FV_FILETYPE_ALL && *type != file.type) continue;
    *type = file.type;
    *name = file_name;
    *size = file.contents.size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorn::test
