#include "platform/uefi/hii.h"

#include <array>

#include "platform/base/byte_writer.h"
#include "platform/base/secret.h"
#include "platform/base/text.h"
#include "platform/uefi/protocol.h"

namespace vorn::uefi {
namespace {

// Prompts, option names and most help texts are shorter.
constexpr size_t kShortStringLength = 256;

Result<const EFI_HII_PACKAGE_LIST_HEADER*> AsPackageList(ByteSpan list) {
  TRY(SplitPackageList(list));
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
}

}  // namespace

Result<std::vector<HiiPackage>> SplitPackages(ByteReader in) {
  std::vector<HiiPackage> packages;
  while (!in.AtEnd()) {
    const auto header = TRY(in.Peek<EFI_HII_PACKAGE_HEADER>());
    if (header.Type == EFI_HII_PACKAGE_END) break;
    if (header.Length.value() < sizeof(header)) return EFI_INVALID_PARAMETER;
    packages.push_back({header.Type, TRY(in.Take(header.Length.value()))});
  }
  return packages;
}

Result<std::vector<HiiPackage>> SplitPackageList(ByteReader list) {
  const auto header = TRY(list.Read<EFI_HII_PACKAGE_LIST_HEADER>());
  if (header.PackageLength < sizeof(header)) return EFI_INVALID_PARAMETER;
  return SplitPackages(TRY(list.Take(header.PackageLength - sizeof(header))));
}

Bytes MakePackage(EFI_HII_PACKAGE_TYPE type, ByteSpan body) {
  const size_t length = sizeof(EFI_HII_PACKAGE_HEADER) + body.size();
  VORN_ASSERT(length <= Size24::kMax);
  return ByteWriter().Write(EFI_HII_PACKAGE_HEADER{Size24::Of(length), type}).Write(body).Take();
}

Bytes MakePackageList(const EFI_GUID& guid, ByteSpan packages) {
  const Bytes end = MakePackage(EFI_HII_PACKAGE_END, {});
  const size_t length = sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packages.size() + end.size();
  const EFI_HII_PACKAGE_LIST_HEADER header{guid, static_cast<uint32_t>(length)};
  return ByteWriter().Write(header).Write(packages).Write(end).Take();
}

std::vector<EFI_HII_HANDLE> ListPackageLists(EFI_HII_PACKAGE_TYPE with) {
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return {};
  const auto handles = ReadSized([&](size_t* size, void* data) {
    return database->ListPackageLists(database, with, nullptr, size,
                                      static_cast<EFI_HII_HANDLE*>(data));
  });
  if (!handles) return {};
  const auto* first = reinterpret_cast<const EFI_HII_HANDLE*>(handles->data());
  return {first, first + handles->size() / sizeof(EFI_HII_HANDLE)};
}

Result<Buffer> ExportPackageList(EFI_HII_HANDLE handle) {
  if (!handle) return EFI_INVALID_PARAMETER;  // The firmware would export every list.
  auto* database = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
  return ReadSized([&](size_t* size, void* data) {
    return database->ExportPackageLists(database, handle, size, data);
  });
}

Result<EFI_HANDLE> DriverOfPackageList(EFI_HII_HANDLE handle) {
  auto* database = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
  EFI_HANDLE driver = nullptr;
  TRY(database->GetPackageListHandle(database, handle, &driver));
  return driver;
}

Result<std::u16string> ReadHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                     const std::string& language) {
  auto* strings = TRY(Require<EFI_HII_STRING_PROTOCOL>());
  const auto read = [&](size_t* size, void* data) {
    return strings->GetString(strings, language.c_str(), handle, id, static_cast<char16_t*>(data),
                              size, nullptr);
  };
  // Passwords travel as strings too, so the result is to be the only copy.
  const auto take = [](MutableByteSpan bytes, size_t size) {
    std::u16string text(
        UpToTerminator(std::u16string_view(reinterpret_cast<const char16_t*>(bytes.data()),
                                           std::min(size, bytes.size()) / sizeof(char16_t))));
    Wipe(bytes);
    return text;
  };
  // The firmware searches the package for the string at every call: a string that fits here is
  // found once, where asking for its size first would search twice.
  std::array<char16_t, kShortStringLength> short_text{};
  size_t size = sizeof(short_text);
  const EFI_STATUS status = read(&size, short_text.data());
  if (status == EFI_SUCCESS) return take(AsWritableBytes(short_text), size);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  Buffer buffer = TRY(ReadSized(read));
  return take(MutableByteSpan(buffer.data(), buffer.size()), buffer.size());
}

Result<std::vector<std::string>> LanguagesOf(EFI_HII_HANDLE handle) {
  auto* strings = TRY(Require<EFI_HII_STRING_PROTOCOL>());
  const Buffer list = TRY(ReadSized([&](size_t* size, void* data) {
    return strings->GetLanguages(strings, handle, static_cast<char*>(data), size);
  }));
  return Split(AsciiFromBytes(list), ';');
}

Result<PackageList> PackageList::Register(const EFI_HII_PACKAGE_LIST_HEADER& list,
                                          EFI_HANDLE driver) {
  auto* database = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
  EFI_HII_HANDLE handle = nullptr;
  TRY(database->NewPackageList(database, &list, driver, &handle));
  PackageList registered;
  registered.handle_.reset(handle);
  return registered;
}

Result<PackageList> PackageList::Register(ByteSpan list, EFI_HANDLE driver) {
  return Register(*TRY(AsPackageList(list)), driver);
}

EFI_STATUS PackageList::Update(ByteSpan list) const {
  auto* database = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
  return database->UpdatePackageList(database, handle(), TRY(AsPackageList(list)));
}

void PackageList::Remover::operator()(EFI_HII_HANDLE handle) const {
  if (auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>()) {
    // A list that the database no longer knows is removed already.
    IgnoreError(database->RemovePackageList(database, handle));
  }
}

}  // namespace vorn::uefi
