/*
 * Serves string collation and device path text through two firmware protocols. Connect fills in
 * the function pointers first and installs the protocols afterwards. The functions keep no state
 * between calls, and PathToText returns its result in memory from the firmware's pool.
 */
#include "tests/firmware/text_services.h"

#include <fnmatch.h>
#include <strings.h>

#include "platform/base/byte_writer.h"
#include "platform/base/config_hex.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

template <char16_t (*kConvert)(char16_t)>
void ConvertCase(EFI_UNICODE_COLLATION_PROTOCOL*, char16_t* text) {
  for (; *text != 0; ++text) *text = kConvert(*text);
}

// Nodes are joined with '/': file path nodes \EFI and a.efi give \EFI/a.efi, and other kinds give
// Path(type,subtype,data). A path that does not parse gives null.
char16_t* PathToText(const EFI_DEVICE_PATH_PROTOCOL* raw, BOOLEAN, BOOLEAN) {
  const auto path = uefi::DevicePath::From(raw);
  if (!path) return nullptr;
  std::u16string text;
  for (const uefi::DevicePathNode& node : path->Nodes()) {
    if (!text.empty()) text += u'/';
    text += node.kind == DevicePathKind::kFilePath
                ? Ucs2FromBytes(node.data)
                : WideSPrint(u"Path(%d,%d,%s)", node.type(), node.subtype(),
                             BlockToConfigHex(node.data));
  }
  return static_cast<char16_t*>(
      Firmware::Current().pool().Copy(ByteWriter().WriteUcs2String(text).bytes()));
}

}  // namespace

void TextServices::Connect() {
  collation_.StriColl = [](auto*, const char16_t* a, const char16_t* b) -> ptrdiff_t {
    return strcasecmp(Narrow(a).c_str(), Narrow(b).c_str());
  };
  collation_.MetaiMatch = [](auto*, const char16_t* text, const char16_t* pattern) -> BOOLEAN {
    // fnmatch takes the pattern first, the protocol the text. FNM_NOESCAPE keeps a backslash an
    // ordinary character, so \EFI\*.efi matches \efi\boot.efi.
    return fnmatch(Narrow(pattern).c_str(), Narrow(text).c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
  };
  collation_.StrLwr = ConvertCase<ToAsciiLower<char16_t>>;
  collation_.StrUpr = ConvertCase<ToAsciiUpper<char16_t>>;
  collation_.SupportedLanguages = "en";
  path_to_text_.ConvertDevicePathToText = PathToText;
  Firmware::Current().Install(collation_);
  Firmware::Current().Install(path_to_text_);
}

}  // namespace vorn::test
