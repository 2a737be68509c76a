#include "toolkit/images/file_object.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/disk_io.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/load_file.h"
#include "platform/uefi/protocol.h"
#include "toolkit/text/typed_value.h"

namespace vorn::toolkit {
namespace {

using Opened = Result<std::unique_ptr<FileObject>>;

constexpr std::string_view kDigits = "0123456789";

class MemoryFile final : public FileObject {
 public:
  MemoryFile(uint64_t base, uint64_t size) : FileObject(size), base_(base) {}
  explicit MemoryFile(uefi::Buffer contents)
      : MemoryFile(reinterpret_cast<uintptr_t>(contents.data()), contents.size()) {
    contents_ = std::move(contents);
  }

 private:
  EFI_STATUS ReadAt(uint64_t position, MutableByteSpan into) override {
    std::memcpy(into.data(), reinterpret_cast<const void*>(base_ + position), into.size());
    return EFI_SUCCESS;
  }

  uint64_t base_;
  uefi::Buffer contents_;
};

class VolumeFile final : public FileObject {
 public:
  VolumeFile(uefi::File file, uint64_t size) : FileObject(size), file_(std::move(file)) {}

 private:
  EFI_STATUS ReadAt(uint64_t position, MutableByteSpan into) override {
    TRY(file_.Seek(position));
    return TRY(file_.Read(into)) == into.size() ? EFI_SUCCESS : EFI_END_OF_FILE;
  }

  uefi::File file_;
};

class DiskFile final : public FileObject {
 public:
  DiskFile(EFI_DISK_IO_PROTOCOL& disk, uint32_t media_id, uint64_t start, uint64_t size)
      : FileObject(size), disk_(disk), media_id_(media_id), start_(start) {}

 private:
  EFI_STATUS ReadAt(uint64_t position, MutableByteSpan into) override {
    return uefi::ReadDisk(disk_, media_id_, start_ + position, into);
  }

  EFI_DISK_IO_PROTOCOL& disk_;
  uint32_t media_id_;
  uint64_t start_;
};

// The device hands over the whole file or nothing, so there is no position.
class LoadedFile final : public FileObject {
 public:
  LoadedFile(EFI_LOAD_FILE_PROTOCOL& device, const uefi::DevicePath& path)
      : FileObject(AskForSize(device, path)), device_(device), path_(path) {}

  EFI_STATUS Read(MutableByteSpan into) override {
    return into.size() > size() ? EFI_END_OF_FILE : ReadAt(0, into);
  }
  EFI_STATUS Seek(uint64_t, SeekOrigin) override { return EFI_UNSUPPORTED; }

 private:
  static size_t AskForSize(EFI_LOAD_FILE_PROTOCOL& device, const uefi::DevicePath& path) {
    return uefi::LoadFileSize(device, path).ValueOr(0);
  }

  EFI_STATUS ReadAt(uint64_t, MutableByteSpan into) override {
    return uefi::LoadFile(device_, path_, into);
  }

  EFI_LOAD_FILE_PROTOCOL& device_;
  uefi::DevicePath path_;
};

struct AroundColon {
  explicit AroundColon(std::string_view text)
      : before(text.substr(0, text.find(':'))),
        after(text.substr(std::min(before.size() + 1, text.size()))) {}

  std::string_view before;
  std::string_view after;
};

Result<uint64_t> ParseHex(std::string_view text) {
  if (EqualsIgnoringCase(text.substr(0, 2), "0x")) text.remove_prefix(2);
  const auto number = ParseHexText(Widen(text));
  if (!number) return EFI_INVALID_PARAMETER;
  return *number;
}

struct Extent {
  uint64_t start;
  uint64_t size;
};

// Without a size, it reaches to the limit.
Result<Extent> ParseExtent(std::string_view text, uint64_t limit) {
  const AroundColon parts(text);
  const uint64_t start = TRY(ParseHex(parts.before));
  const uint64_t size = TRY(ParseHex(parts.after));
  if (start > limit || size > limit - start) return EFI_INVALID_PARAMETER;
  return Extent{start, size != 0 ? size : limit - start};
}

// The handle that the first number in the device's name picks among those with the protocol.
template <typename Protocol>
Result<EFI_HANDLE> NumberedHandle(std::string_view device) {
  const size_t digits = device.find_first_of(kDigits);
  if (digits == std::string_view::npos) return EFI_NOT_FOUND;
  const auto number = static_cast<size_t>(WideStrToInt(Widen(device.substr(digits))).value);
  const std::vector<EFI_HANDLE> handles = uefi::HandlesWith<Protocol>();
  if (number >= handles.size()) return EFI_NOT_FOUND;
  return handles[number];
}

bool LabelStartsWith(std::u16string_view label, std::string_view start) {
  return std::ranges::equal(start, label.substr(0, start.size()), [](char wanted, char16_t unit) {
    const auto character = static_cast<char>(unit);
    return character == wanted || (wanted == '_' && character == ' ');
  });
}

EFI_HANDLE FindVolumeByLabel(std::string_view start) {
  for (const EFI_HANDLE volume : uefi::HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const auto root = uefi::File::OpenVolume(volume);
    if (!root) continue;
    const auto info = root->Volume();
    if (info && LabelStartsWith(info->label, start)) return volume;
  }
  return nullptr;
}

Opened OpenOnVolume(EFI_HANDLE volume, std::string_view path, uefi::FileMode mode) {
  const uefi::File root = TRY(uefi::File::OpenVolume(volume));
  uefi::File file = TRY(root.Open(Widen(path.empty() ? "\\" : path), mode));
  const uint64_t size = TRY(file.Info()).size;
  return std::make_unique<VolumeFile>(std::move(file), size);
}

Opened OpenWholeFirmwareVolume(EFI_HANDLE volume) {
  const uefi::VolumeExtent extent = TRY(uefi::ExtentOfVolume(volume));
  return std::make_unique<MemoryFile>(extent.base, extent.size);
}

// By its GUID, of which the beginning is enough and the dashes do not count, or by its own name.
bool IsNamed(const uefi::FirmwareFile& file, const std::u16string& name) {
  std::u16string guid = WideSPrint(u"%g", file.name);
  std::u16string digits = name;
  std::erase(guid, u'-');
  std::erase(digits, u'-');
  const size_t shorter = std::min(guid.size(), digits.size());
  if (EqualsIgnoringCase(guid.substr(0, shorter), digits.substr(0, shorter))) return true;

  const auto own_name = uefi::ReadSection(file, EFI_SECTION_USER_INTERFACE);
  return own_name && EqualsIgnoringCase(Ucs2FromBytes(*own_name), name);
}

Opened OpenInFirmwareVolume(EFI_HANDLE handle, std::string_view path) {
  const AroundColon parts(path);
  if (parts.before.empty()) return OpenWholeFirmwareVolume(handle);
  const auto section = static_cast<EFI_SECTION_TYPE>(TRY(ParseHex(parts.after)));

  auto walk = TRY(uefi::FirmwareFileWalk::Start(handle));
  uefi::FirmwareFile file{handle, {}};
  do {
    file.name = TRY(walk.Next());
  } while (!IsNamed(file, Widen(parts.before)));

  if (section != 0) return std::make_unique<MemoryFile>(TRY(uefi::ReadSection(file, section)));
  return std::make_unique<MemoryFile>(TRY(walk.ReadFile(file.name)));
}

Opened OpenMemory(std::string_view range) {
  const Extent extent = TRY(ParseExtent(range, std::numeric_limits<uint64_t>::max()));
  return std::make_unique<MemoryFile>(extent.start, extent.size);
}

Opened OpenBlockDevice(EFI_HANDLE device, std::string_view range) {
  const EFI_BLOCK_IO_MEDIA& media = *TRY(uefi::RequireOn<EFI_BLOCK_IO_PROTOCOL>(device))->Media;
  auto* disk = TRY(uefi::RequireOn<EFI_DISK_IO_PROTOCOL>(device));
  const Extent extent = TRY(ParseExtent(range, media.BlockSize * (media.LastBlock + 1)));
  return std::make_unique<DiskFile>(*disk, media.MediaId, extent.start, extent.size);
}

Opened OpenLoadFileDevice(EFI_HANDLE device) {
  auto* loader = TRY(uefi::RequireOn<EFI_LOAD_FILE_PROTOCOL>(device));
  return std::make_unique<LoadedFile>(*loader, TRY(uefi::DevicePath::Of(device)));
}

}  // namespace

EFI_STATUS FileObject::Read(MutableByteSpan into) {
  if (into.size() > size_ - position_) return EFI_END_OF_FILE;
  if (!into.empty()) TRY(ReadAt(position_, into));
  position_ += into.size();
  return EFI_SUCCESS;
}

EFI_STATUS FileObject::Seek(uint64_t offset, SeekOrigin origin) {
  if (origin == SeekOrigin::kEnd && offset != 0) return EFI_UNSUPPORTED;
  const uint64_t from = origin == SeekOrigin::kStart     ? 0
                        : origin == SeekOrigin::kCurrent ? position_
                                                         : size_;
  if (offset > size_ - from) return EFI_NOT_FOUND;
  position_ = from + offset;
  return EFI_SUCCESS;
}

Opened FileObjectOpen(std::string_view path, uefi::FileMode mode) {
  const auto [device, rest] = AroundColon(path);
  if (device.empty() || device.size() == path.size()) return EFI_INVALID_PARAMETER;

  // Whoever brings a stick chooses its label, which therefore must not capture a volume number.
  if (const EFI_HANDLE volume = IsVolumeNumber(device) ? nullptr : FindVolumeByLabel(device)) {
    return OpenOnVolume(volume, rest, mode);
  }
  const auto is = [&](std::string_view letters) {
    return EqualsIgnoringCase(path.substr(0, letters.size()), letters);
  };
  if (is("fs")) {
    return OpenOnVolume(TRY(NumberedHandle<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(device)), rest, mode);
  }
  if (is("fv")) {
    return OpenInFirmwareVolume(TRY(NumberedHandle<EFI_FIRMWARE_VOLUME2_PROTOCOL>(device)), rest);
  }
  if (is("a")) return OpenMemory(rest);
  if (is("b")) return OpenBlockDevice(TRY(NumberedHandle<EFI_BLOCK_IO_PROTOCOL>(device)), rest);
  if (is("l")) return OpenLoadFileDevice(TRY(NumberedHandle<EFI_LOAD_FILE_PROTOCOL>(device)));
  return EFI_NOT_FOUND;
}

std::unique_ptr<FileObject> FileObjectOver(ByteSpan bytes) {
  return std::make_unique<MemoryFile>(reinterpret_cast<uintptr_t>(bytes.data()), bytes.size());
}

bool IsVolumeNumber(std::string_view device) {
  constexpr std::string_view kLetters = "fs";
  return device.size() > kLetters.size() &&
         EqualsIgnoringCase(device.substr(0, kLetters.size()), kLetters) &&
         device.find_first_not_of(kDigits, kLetters.size()) == std::string_view::npos;
}

}  // namespace vorn::toolkit
