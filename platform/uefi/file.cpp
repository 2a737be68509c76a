#include "platform/uefi/file.h"

#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "platform/base/text.h"
#include "platform/uefi/protocol.h"

namespace vorn::uefi {
namespace {

// No FAT directory is larger; a damaged one may lead round in a circle.
constexpr size_t kMaxDirectoryEntries = 65536;

Result<FileInfo> ParseFileInfo(ByteReader in) {
  const auto info = TRY(in.Read<EFI_FILE_INFO>());
  return FileInfo{Ucs2FromBytes(in.Rest()), info.FileSize, info.Attribute, info.ModificationTime};
}

}  // namespace

Result<File> File::OpenVolume(EFI_HANDLE volume) {
  auto* file_system = TRY(RequireOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume));
  EFI_FILE_PROTOCOL* root = nullptr;
  TRY(file_system->OpenVolume(file_system, &root));
  if (!root) return EFI_DEVICE_ERROR;  // A file system that says it opened, and gave nothing.
  return File(root);
}

Result<File> File::Open(std::u16string_view path, FileMode mode, uint64_t attributes) const {
  EFI_FILE_PROTOCOL* opened = nullptr;
  TRY(file_->Open(file_.get(), &opened, std::u16string(path).c_str(), ToUnderlying(mode),
                  attributes));
  return File(opened);
}

Result<Buffer> File::RawInfo(const EFI_GUID& kind) const {
  return ReadSized(
      [&](size_t* size, void* data) { return file_->GetInfo(file_.get(), &kind, size, data); });
}

EFI_STATUS File::ReadInfo(const EFI_GUID& kind, MutableByteSpan into) const {
  size_t size = into.size();
  return file_->GetInfo(file_.get(), &kind, &size, into.data());
}

Result<FileInfo> File::Info() const { return ParseFileInfo(TRY(RawInfo(EFI_FILE_INFO::kGuid))); }

Result<VolumeInfo> File::Volume() const {
  const Buffer raw = TRY(RawInfo(EFI_FILE_SYSTEM_INFO::kGuid));
  ByteReader in(raw);
  const auto info = TRY(in.Read<EFI_FILE_SYSTEM_INFO>());
  return VolumeInfo{Ucs2FromBytes(in.Rest()), info.VolumeSize, info.FreeSpace, info.ReadOnly != 0};
}

Result<std::vector<FileInfo>> File::List() {
  TRY(Seek(0));
  std::vector<FileInfo> entries;
  while (entries.size() <= kMaxDirectoryEntries) {
    const Buffer entry = TRY(
        ReadSized([&](size_t* size, void* data) { return file_->Read(file_.get(), size, data); }));
    if (entry.empty()) return entries;
    entries.push_back(TRY(ParseFileInfo(entry)));
  }
  return EFI_VOLUME_CORRUPTED;
}

Result<size_t> File::Read(MutableByteSpan into) {
  size_t size = into.size();
  TRY(file_->Read(file_.get(), &size, into.data()));
  return size;
}

Result<Buffer> File::ReadAll() {
  Buffer contents = TRY(Buffer::Allocate(TRY(Info()).size));
  TRY(Seek(0));
  if (TRY(Read(contents)) != contents.size()) return EFI_END_OF_FILE;
  return contents;
}

EFI_STATUS File::Write(ByteSpan bytes) {
  size_t size = bytes.size();
  TRY(file_->Write(file_.get(), &size, bytes.data()));
  return size == bytes.size() ? EFI_SUCCESS : EFI_VOLUME_FULL;
}

EFI_STATUS File::Flush() { return file_->Flush(file_.get()); }

Result<uint64_t> File::Position() const {
  uint64_t position = 0;
  TRY(file_->GetPosition(file_.get(), &position));
  return position;
}

EFI_STATUS File::Seek(uint64_t position) { return file_->SetPosition(file_.get(), position); }

EFI_STATUS File::SetInfo(EFI_FILE_INFO info, std::u16string_view name) {
  info.Size = sizeof(info) + (name.size() + 1) * sizeof(char16_t);
  const Bytes raw = ByteWriter().Write(info).WriteUcs2String(name).Take();
  return file_->SetInfo(file_.get(), &EFI_FILE_INFO::kGuid, raw.size(), raw.data());
}

EFI_STATUS File::Resize(uint64_t size) {
  const Buffer raw = TRY(RawInfo(EFI_FILE_INFO::kGuid));
  ByteReader in(raw);
  auto info = TRY(in.Read<EFI_FILE_INFO>());
  info.FileSize = size;
  return SetInfo(info, Ucs2FromBytes(in.Rest()));
}

EFI_STATUS File::Rename(std::u16string_view name) {
  const Buffer raw = TRY(RawInfo(EFI_FILE_INFO::kGuid));
  return SetInfo(TRY(ByteReader(raw).Read<EFI_FILE_INFO>()), name);
}

EFI_STATUS File::Delete() && {
  EFI_FILE_PROTOCOL* file = file_.release();  // Delete closes it, whatever the outcome.
  const EFI_STATUS status = file->Delete(file);
  return status == EFI_WARN_DELETE_FAILURE ? EFI_ACCESS_DENIED : status;
}

}  // namespace vorn::uefi
