#include "platform/uefi/config_string.h"

#include "platform/base/byte_writer.h"
#include "platform/base/config_hex.h"
#include "platform/base/format.h"
#include "platform/base/text.h"

namespace vorn::uefi {
namespace {

using Text = std::u16string_view;

std::u16string HeaderUpToPath(const EFI_GUID& guid, Text name) {
  return u"GUID=" + BlockToConfigHex(AsBytes(guid)) + u"&NAME=" + UnicodeToConfigHex(name) +
         u"&PATH=";
}

// What follows the keywords, each of which must come after the one before it.
Result<Text> After(Text text, std::initializer_list<Text> keywords) {
  for (const Text keyword : keywords) {
    const size_t position = text.find(keyword);
    if (position == Text::npos) return EFI_NOT_FOUND;
    text.remove_prefix(position + keyword.size());
  }
  return text;
}

// Whether the answer holds the keywords of a configuration, each after the one before it: those of
// the header, and for a buffer those of its block too. Gives what follows the last of them.
Result<Text> CheckConfigResult(Text answer, bool name_value) {
  if (!answer.starts_with(u"GUID=")) return EFI_NOT_FOUND;
  if (name_value) return After(answer, {u"&NAME=", u"&PATH="});
  return After(answer, {u"&NAME=", u"&PATH=", u"&OFFSET=", u"&WIDTH=", u"&VALUE="});
}

Result<Bytes> NumberOfWidth(Text digits, size_t width) {
  Bytes number = HexStringToBuffer(digits);
  if (number.empty()) return EFI_NOT_FOUND;
  number.resize(width);
  return number;
}

// Takes the text up to the next '&', and that.
Text TakeElement(Text& rest) {
  const Text element = rest.substr(0, rest.find(u'&'));
  rest.remove_prefix(std::min(element.size() + 1, rest.size()));
  return element;
}

// The element must be the keyword and a number that fits into `width` bytes.
Result<Bytes> TakeValue(Text& rest, Text keyword, size_t width) {
  const Text element = TakeElement(rest);
  if (!element.starts_with(keyword)) return EFI_INVALID_PARAMETER;
  const Text digits = element.substr(keyword.size());
  if (digits.empty() || CountHexDigits(digits) != digits.size()) return EFI_INVALID_PARAMETER;
  Bytes number = HexStringToBuffer(digits);
  while (number.size() > width && number.back() == 0) number.pop_back();
  if (number.size() > width) return EFI_INVALID_PARAMETER;
  number.resize(width);
  return number;
}

Result<uint64_t> TakeNumber(Text& rest, Text keyword) {
  const Bytes number = TRY(TakeValue(rest, keyword, sizeof(uint64_t)));
  return ByteReader(number).Read<uint64_t>();
}

}  // namespace

ConfigHeader BuildConfigHeader(const EFI_GUID& guid, Text name, const DevicePath& path) {
  return HeaderUpToPath(guid, name) + BlockToConfigHex(path.bytes());
}

bool IsConfigFor(Text text, const EFI_GUID& guid, Text name) {
  const std::u16string start = HeaderUpToPath(guid, name);
  return EqualsIgnoringCase(text.substr(0, start.size()), start);
}

void AppendOffsetWidth(std::u16string& request, size_t offset, size_t width) {
  request += WideSPrint(u"&OFFSET=%x&WIDTH=%x", offset, width);
}

Result<Bytes> ParseBlockValue(Text answer, size_t width) {
  return NumberOfWidth(TRY(CheckConfigResult(answer, false)), width);
}

Result<Bytes> ParseNameValue(Text answer, Text name, size_t width) {
  const std::u16string keyword = u'&' + std::u16string(name) + u'=';
  const Text body = TRY(CheckConfigResult(answer, true));
  const Text digits = TRY(After(body, {keyword}));
  if (width <= sizeof(uint64_t)) return NumberOfWidth(digits, width);
  Bytes text = ToBytes(AsBytes(ConfigHexToUnicode(digits)));
  text.resize(std::max(text.size(), width));
  return text;
}

Result<Bytes> ImportVariableConfig(ByteSpan value, Text configuration) {
  for (const Text keyword : {u"GUID=", u"NAME=", u"PATH="}) {
    if (configuration.starts_with(keyword)) TakeElement(configuration);
  }
  Bytes changed = ToBytes(value);
  // A further header starts the alternative configurations, which are not the current values.
  do {
    const uint64_t offset = TRY(TakeNumber(configuration, u"OFFSET="));
    const uint64_t width = TRY(TakeNumber(configuration, u"WIDTH="));
    if (!ByteReader(value).Slice(offset, width)) return EFI_INVALID_PARAMETER;
    TRY(WriteAt(changed, offset, TRY(TakeValue(configuration, u"VALUE=", width))));
  } while (!configuration.empty() && !configuration.starts_with(u"GUID="));
  return changed;
}

}  // namespace vorn::uefi
