#include "toolkit/images/file_stream.h"

#include <algorithm>

#include "graphics/typeface.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::toolkit {
namespace {

constexpr std::string_view kUrlStart = "file://";

bool NamesItsVolume(std::string_view path) {
  constexpr std::string_view kRoot = ":\\";
  const size_t root = path.find(kRoot);
  return root != std::string_view::npos && IsVolumeNumber(path.substr(0, root)) &&
         path.size() > root + kRoot.size();
}

std::vector<std::string> PlacesToLook(std::string_view path) {
  const auto* driver = uefi::ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(uefi::ImageHandle());
  std::vector<std::string> places;
  if (NamesItsVolume(path)) places.emplace_back(path);

  size_t number = 0;
  for (const EFI_HANDLE volume : uefi::HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const bool is_own = driver && driver->DeviceHandle == volume;
    places.insert(is_own ? places.begin() : places.end(),
                  Narrow(WideSPrint(u"fs%d:\\%a", number++, path)));
  }
  return places;
}

Result<std::unique_ptr<FileObject>> OpenByName(std::string_view name, uefi::FileMode mode) {
  if (name == kEmbeddedFontName) return FileObjectOver(graphics::EmbeddedFontData());
  if (!EqualsIgnoringCase(name.substr(0, kUrlStart.size()), kUrlStart)) return EFI_NOT_FOUND;
  for (const std::string& place : PlacesToLook(name.substr(kUrlStart.size()))) {
    if (auto file = FileObjectOpen(place, mode)) return file;
  }
  return EFI_NOT_FOUND;
}

}  // namespace

size_t FileStream::Read(MutableByteSpan into) {
  return IsError(file_->Read(into)) ? 0 : into.size();
}

size_t FileStream::Skip(size_t count) {
  return IsError(Seek(count, SeekOrigin::kCurrent)) ? 0 : count;
}

bool FileStream::Rewind() { return !IsError(Seek(0, SeekOrigin::kStart)); }

Result<std::unique_ptr<FileStream>> FileStreamOpen(std::string_view name, uefi::FileMode mode) {
  return std::make_unique<FileStream>(TRY(OpenByName(name, mode)));
}

Result<std::unique_ptr<graphics::Stream>> FileStreamOpenRead(std::string_view name) {
  return TRY(FileStreamOpen(name, uefi::FileMode::kRead));
}

}  // namespace vorn::toolkit
