// Package lists in the HII database.
#pragma once

#include <string>

#include "platform/base/byte_reader.h"
#include "platform/uefi/abi/hii.h"
#include "platform/uefi/pool.h"

namespace vorn::uefi {

struct HiiPackage {
  EFI_HII_PACKAGE_TYPE type;
  ByteSpan bytes;  // With its header.
};

// The packages that lie one after another in `in`, up to an end package or the end of the data.
Result<std::vector<HiiPackage>> SplitPackages(ByteReader in);
// The packages of a whole list.
Result<std::vector<HiiPackage>> SplitPackageList(ByteReader list);

// Puts a header before `body`.
Bytes MakePackage(EFI_HII_PACKAGE_TYPE type, ByteSpan body);
// Puts the list header before `packages` and the end package behind them.
Bytes MakePackageList(const EFI_GUID& guid, ByteSpan packages);

std::vector<EFI_HII_HANDLE> ListPackageLists(EFI_HII_PACKAGE_TYPE with = EFI_HII_PACKAGE_TYPE_ALL);
Result<Buffer> ExportPackageList(EFI_HII_HANDLE handle);
Result<EFI_HANDLE> DriverOfPackageList(EFI_HII_HANDLE handle);

// A string in exactly that language.
Result<std::u16string> ReadHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                     const std::string& language);
// The language codes of a list's string packages.
Result<std::vector<std::string>> LanguagesOf(EFI_HII_HANDLE handle);

// A registered package list, which is removed when this object goes.
class PackageList {
 public:
  PackageList() = default;

  static Result<PackageList> Register(const EFI_HII_PACKAGE_LIST_HEADER& list,
                                      EFI_HANDLE driver = nullptr);
  static Result<PackageList> Register(ByteSpan list, EFI_HANDLE driver = nullptr);

  EFI_HII_HANDLE handle() const { return handle_.get(); }
  // Replaces the packages of the types that `list` holds.
  EFI_STATUS Update(ByteSpan list) const;

 private:
  struct Remover {
    void operator()(EFI_HII_HANDLE handle) const;
  };

  std::unique_ptr<OpaqueHiiHandle, Remover> handle_;
};

}  // namespace vorn::uefi
