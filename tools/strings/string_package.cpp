#include "tools/strings/string_package.h"

#include "platform/base/byte_writer.h"
#include "platform/uefi/abi/hii.h"

namespace vorn::tools {

Bytes MakeStringPackage(std::string_view language, const StringTable& strings,
                        EFI_STRING_ID last_id) {
  ByteWriter out;
  EFI_HII_STRING_PACKAGE_HDR header{.LanguageName = kLanguageNameId};
  out.Write(header).WriteAsciiString(language);
  header.HdrSize = header.StringInfoOffset = out.size();

  uint32_t next_id = 1;
  const auto skip_to = [&](uint32_t id) {
    if (id > next_id) out.Write(EFI_HII_SIBT_SKIP2).Write(static_cast<uint16_t>(id - next_id));
  };
  for (const auto& [id, text] : strings) {
    skip_to(id);
    out.Write(EFI_HII_SIBT_STRING_UCS2).WriteUcs2String(text);
    next_id = id + 1;
  }
  skip_to(last_id + 1);
  out.Write(EFI_HII_SIBT_END);

  header.Header = {Size24::Of(out.size()), EFI_HII_PACKAGE_STRINGS};
  out.Patch(0, header);
  return out.Take();
}

}  // namespace vorn::tools
