// Adds the glyphs to the HII font that the text screen needs in the board's languages.
#include "platform/base/global.h"
#include "platform/uefi/hii.h"

namespace vorn::board {

ByteSpan SimpleFont();

namespace {

constexpr EFI_GUID kGlyphListGuid = "C3E59A12-07BD-4E64-8F31-D94B26A07E58"_guid;

struct Glyphs {
  uefi::PackageList packages;
};

}  // namespace

EFI_STATUS StartGlyphs(EFI_HANDLE /*image*/) {
  const Bytes list = uefi::MakePackageList(
      kGlyphListGuid, uefi::MakePackage(EFI_HII_PACKAGE_SIMPLE_FONTS, SimpleFont()));
  Global<Glyphs>().packages = TRY(uefi::PackageList::Register(list));
  return EFI_SUCCESS;
}

}  // namespace vorn::board
