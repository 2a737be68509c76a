#include "post/boot/load_option.h"

#include "platform/base/format.h"
#include "platform/base/text.h"

namespace vorn::post {

BbsDeviceType BootOption::LegacyType() const {
  const auto node = path.Find(DevicePathKind::kBbs);
  return node ? node->As<BbsDeviceType>().ValueOr({}) : BbsDeviceType{};
}

Result<BootOption> ParseLoadOption(uint16_t number, ByteReader value) {
  const auto header = TRY(value.Read<LoadOptionHeader>());
  BootOption option{.number = number, .attributes = header.attributes};
  option.description = TRY(value.ReadUcs2String());
  const ByteSpan paths = TRY(value.Take(header.path_list_size));
  option.path = TRY(uefi::DevicePath::Parse(paths));
  option.further_paths = ToBytes(paths.subspan(option.path.bytes().size()));
  option.optional_data = value.CopyRest();
  return option;
}

std::optional<uint16_t> NumberInVariableName(std::u16string_view name, std::u16string_view prefix) {
  constexpr size_t kDigits = 4;
  if (name.size() != prefix.size() + kDigits) return std::nullopt;
  if (!EqualsIgnoringCase(name.substr(0, prefix.size()), prefix)) return std::nullopt;
  uint16_t number = 0;
  for (const char16_t character : name.substr(prefix.size())) {
    const auto digit = HexDigitValue(character);
    if (!digit) return std::nullopt;
    number = static_cast<uint16_t>(number << 4 | *digit);
  }
  return number;
}

std::u16string BootVariableName(uint16_t number) { return WideSPrint(u"Boot%04X", number); }

}  // namespace vorn::post
