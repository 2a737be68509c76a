#include "platform/base/format.h"

#include <algorithm>

#include "platform/base/text.h"

namespace vorn {
namespace {

// A width is only ever a few columns; a damaged format must not ask for gigabytes of padding.
constexpr int32_t kMaxWidth = 1024;

std::u16string UpperCased(std::u16string text) {
  std::ranges::transform(text, text.begin(), ToAsciiUpper<char16_t>);
  return text;
}

std::u16string SignedDigits(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  return value < 0 ? u'-' + ValueToDigits(0 - bits) : ValueToDigits(bits);
}

std::u16string GuidText(const EFI_GUID& guid) {
  const auto& tail = guid.Data4;
  return WideSPrint(u"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                    guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6],
                    tail[7]);
}

std::u16string StatusText(EFI_STATUS status) {
  const std::string_view name = StatusToName(status);
  return name.empty() ? WideSPrint(u"%S(%X)", "Status Code", status) : Widen(name);
}

class Formatter {
 public:
  Formatter(std::u16string_view format, std::span<const FormatArgument> arguments)
      : format_(format), arguments_(arguments) {}

  std::u16string Run() {
    std::u16string text;
    while (!format_.empty()) {
      if (Accept(u'%')) {
        text += Conversion();
      } else {
        text += NextCharacter();
      }
    }
    return text;
  }

 private:
  char16_t NextCharacter() {
    const char16_t character = format_.front();
    format_.remove_prefix(1);
    return character;
  }

  bool Accept(char16_t character) { return format_.starts_with(character) && NextCharacter(); }

  const FormatArgument& NextArgument() {
    if (arguments_.empty()) return missing_;
    const FormatArgument& argument = arguments_.front();
    arguments_ = arguments_.subspan(1);
    return argument;
  }

  template <typename T>
  T Next() {
    const T* value = std::get_if<T>(&NextArgument().value);
    return value ? *value : T{};
  }

  std::u16string NextText() {
    const auto& value = NextArgument().value;
    if (const auto* wide = std::get_if<std::u16string_view>(&value)) return std::u16string(*wide);
    if (const auto* ascii = std::get_if<std::string_view>(&value)) return Widen(*ascii);
    return {};
  }

  size_t Width() {
    int32_t width = 0;
    if (Accept(u'*')) {
      width = static_cast<int32_t>(Next<uint64_t>());
    } else if (!format_.empty() && IsDigit(format_.front())) {
      const ParsedInt parsed = WideStrToInt(format_);
      format_.remove_prefix(parsed.end);
      width = parsed.value;
    }
    return std::clamp(width, 0, kMaxWidth);
  }

  std::u16string Number(char16_t conversion, bool is_long) {
    const auto bits = Next<uint64_t>();
    if (conversion == u'd' || conversion == u'i') {
      return SignedDigits(is_long ? static_cast<int64_t>(bits) : static_cast<int32_t>(bits));
    }
    const bool all_bits = is_long || conversion == u'p';
    std::u16string digits = ValueToDigits(all_bits ? bits : static_cast<uint32_t>(bits), 16);
    return conversion == u'x' ? digits : UpperCased(digits);
  }

  std::u16string Conversion() {
    constexpr std::u16string_view kNumbers = u"dixXp";
    const char16_t padding = Accept(u'0') ? u'0' : u' ';
    const size_t width = Width();
    const bool is_long = format_.find_first_of(kNumbers, 1) == 1 && Accept(u'l');
    if (format_.empty()) return {};

    const char16_t conversion = NextCharacter();
    if (kNumbers.find(conversion) != kNumbers.npos) {
      const std::u16string digits = Number(conversion, is_long);
      return std::u16string(width - std::min(width, digits.size()), padding) + digits;
    }
    switch (conversion) {
      case u's':
      case u'S':
      case u'a': return NextText();
      case u'c': return {static_cast<char16_t>(Next<uint64_t>())};
      case u'g': return GuidText(Next<EFI_GUID>());
      case u'G': return UpperCased(GuidText(Next<EFI_GUID>()));
      case u'r': return StatusText(static_cast<EFI_STATUS>(Next<uint64_t>()));
      default: return {conversion};
    }
  }

  std::u16string_view format_;
  std::span<const FormatArgument> arguments_;
  const FormatArgument missing_{0};
};

}  // namespace

std::u16string WideVSPrint(size_t size, std::u16string_view format,
                           std::span<const FormatArgument> arguments) {
  std::u16string text = Formatter(format, arguments).Run();
  if (size != 0 && text.size() >= size) text.resize(size - 1);
  return text;
}

std::u16string ValueToDigits(uint64_t value, unsigned radix) {
  constexpr std::u16string_view kDigits = u"0123456789abcdefghijklmnopqrstuvwxyz";
  std::u16string digits;
  do {
    digits += kDigits[value % radix];
    value /= radix;
  } while (value != 0);
  std::ranges::reverse(digits);
  return digits;
}

std::string_view StatusToName(EFI_STATUS status) {
  switch (status) {
#define VORN_STATUS_NAME(name, value) \
  case name: return #name;
    VORN_NAMED_STATUSES(VORN_STATUS_NAME)
#undef VORN_STATUS_NAME
    default: return {};
  }
}

}  // namespace vorn
