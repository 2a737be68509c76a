#include "board/flash/board_flash.h"

#include <array>
#include <cstring>

#include "platform/base/byte_reader.h"
#include "platform/base/global.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/abi/firmware_volume.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::board {
namespace {

constexpr uint8_t kErased = 0xFF;
constexpr int32_t kRefused = 1;
constexpr size_t kErrorTextSize = 96;
constexpr size_t kSignatureOffset = offsetof(EFI_FIRMWARE_VOLUME_HEADER, Signature);

// The texts of the image last checked, and the counters the caller watches.
struct FlashDriver {
  FlashDriver();

  std::array<char, sizeof(FirmwareCapsuleHeader::Model)> model{};
  std::array<char, sizeof(FirmwareCapsuleHeader::VersionMajor)> version_major{};
  std::array<char, sizeof(FirmwareCapsuleHeader::VersionMinor)> version_minor{};
  std::array<char, sizeof(FirmwareCapsuleHeader::Date)> date{};
  std::array<char, kErrorTextSize> error{};
  uint32_t control = 0;
  uint32_t remaining = 0;
  FlashInfoRecord info{};
  FlashProtocol protocol{};
};

FlashDriver& Driver() { return Global<FlashDriver>(); }

template <size_t N>
void SetText(std::array<char, N>& field, std::string_view text) {
  field.fill(0);
  std::memcpy(field.data(), text.data(), std::min(text.size(), N - 1));
}

template <size_t N>
std::string_view TextOf(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

int32_t Refuse(std::string_view why) {
  SetText(Driver().error, why);
  return kRefused;
}

EFI_BLOCK_IO_PROTOCOL* FindChip() {
  for (EFI_HANDLE handle : uefi::HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
    const auto path = uefi::DevicePath::Of(handle);
    if (!path) continue;
    const auto nodes = path->Nodes();
    if (nodes.size() != 2 || nodes[1].kind != DevicePathKind::kPci) continue;
    const auto pci = nodes[1].As<PciNodeData>();
    if (pci && pci->Device == kFlashPciDevice)
      return uefi::ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle);
  }
  return nullptr;
}

uint64_t Capacity(const EFI_BLOCK_IO_PROTOCOL& chip) {
  return (chip.Media->LastBlock + 1) * chip.Media->BlockSize;
}

// The caller gives no size: the header says it, and the checksum vouches for the rest.
int32_t Verify(const uint8_t* image, FirmwareCapsuleHeader& header) {
  if (!image) return Refuse("No image");
  std::memcpy(&header, image, sizeof(header));
  if (header.CapsuleGuid != kFirmwareCapsuleGuid) return Refuse("Not a firmware image");
  if (header.HeaderSize < sizeof(header) || header.ImageOffset < sizeof(header) ||
      header.ImageOffset + sizeof(EFI_FIRMWARE_VOLUME_HEADER) > header.CapsuleImageSize)
    return Refuse("Damaged image header");
  const EFI_BLOCK_IO_PROTOCOL* chip = FindChip();
  if (!chip) return Refuse("No flash chip");
  if (header.CapsuleImageSize > Capacity(*chip)) return Refuse("Image larger than the flash");
  uint32_t crc = 0;
  const size_t body = header.CapsuleImageSize - header.ImageOffset;
  if (uefi::Boot().CalculateCrc32(image + header.ImageOffset, body, &crc) != EFI_SUCCESS ||
      crc != header.ImageCrc32)
    return Refuse("Image checksum mismatch");
  uint32_t signature = 0;
  std::memcpy(&signature, image + header.ImageOffset + kSignatureOffset, sizeof(signature));
  if (signature != EFI_FIRMWARE_VOLUME_HEADER::kSignature) return Refuse("No firmware volume");
  if (TextOf(header.Model) != kBoardModel) return Refuse("Image for another board");
  return 0;
}

void Describe(const FirmwareCapsuleHeader& header) {
  FlashDriver& driver = Driver();
  SetText(driver.model, TextOf(header.Model));
  SetText(driver.version_major, TextOf(header.VersionMajor));
  SetText(driver.version_minor, TextOf(header.VersionMinor));
  SetText(driver.date, TextOf(header.Date));
}

uint32_t ChunkCount(const FirmwareCapsuleHeader& header) {
  return static_cast<uint32_t>((header.CapsuleImageSize + kFlashSectorSize - 1) / kFlashSectorSize);
}

// The caller reads the work counter as its total before it calls Flash, so an accepted image
// sets it here already.
int32_t Check(const void* image, FlashProtocol::Callback, uint32_t) {
  FirmwareCapsuleHeader header;
  if (const int32_t refused = Verify(static_cast<const uint8_t*>(image), header)) return refused;
  Describe(header);
  Driver().remaining = ChunkCount(header);
  return 0;
}

// Writes sector by sector, the last one filled up with erased bytes to the chip's block size.
int32_t Flash(const void* image, FlashProtocol::Callback progress, uint32_t) {
  const auto* bytes = static_cast<const uint8_t*>(image);
  FirmwareCapsuleHeader header;
  if (const int32_t refused = Verify(bytes, header)) return refused;
  EFI_BLOCK_IO_PROTOCOL* chip = FindChip();
  const uint32_t block_size = chip->Media->BlockSize;
  const size_t size = header.CapsuleImageSize;
  FlashDriver& driver = Driver();
  driver.remaining = ChunkCount(header);
  Bytes chunk;
  for (size_t offset = 0; offset < size; offset += kFlashSectorSize) {
    const size_t length = std::min(kFlashSectorSize, size - offset);
    chunk.assign(bytes + offset, bytes + offset + length);
    chunk.resize(AlignUp(length, block_size), kErased);
    const EFI_STATUS written = chip->WriteBlocks(chip, chip->Media->MediaId, offset / block_size,
                                                 chunk.size(), chunk.data());
    if (written != EFI_SUCCESS) return Refuse("Flash write failed");
    --driver.remaining;
    if (progress) progress();
  }
  if (chip->FlushBlocks && chip->FlushBlocks(chip) != EFI_SUCCESS)
    return Refuse("Flash write failed");
  Describe(header);
  return 0;
}

FlashDriver::FlashDriver() {
  info.version_major = version_major.data();
  info.version_minor = version_minor.data();
  info.date = date.data();
  info.control = &control;
  info.remaining = &remaining;
  info.model = model.data();
  info.error = error.data();
  protocol.info = &info;
  protocol.Flash = Flash;
  protocol.Check = Check;
}

}  // namespace

EFI_STATUS StartFlashDriver(EFI_HANDLE) {
  EFI_HANDLE handle = nullptr;
  return uefi::Boot().InstallProtocolInterface(&handle, &FlashProtocol::kGuid, EFI_NATIVE_INTERFACE,
                                               &Driver().protocol);
}

EFI_STATUS StartRunningFlashDriver(EFI_HANDLE image) {
  FlashDriver& driver = Driver();
  SetText(driver.model, kBoardModel);
  SetText(driver.version_major, kShippedVersionMajor);
  SetText(driver.version_minor, kShippedVersionMinor);
  SetText(driver.date, kShippedDate);
  return StartFlashDriver(image);
}

}  // namespace vorn::board
