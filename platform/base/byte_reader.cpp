#include "platform/base/byte_reader.h"

#include <algorithm>

namespace vorn {

Result<uint64_t> ByteReader::ReadUnsigned(size_t width) {
  uint64_t value = 0;
  if (width > sizeof(value)) return EFI_INVALID_PARAMETER;
  std::ranges::copy(TRY(Take(width)), AsWritableBytes(value).begin());
  return value;
}

template <typename Char>
Result<std::basic_string<Char>> ByteReader::ReadTerminated() {
  ByteReader ahead = *this;
  std::basic_string<Char> text;
  while (const Char character = TRY(ahead.Read<Char>())) text += character;
  *this = ahead;
  return text;
}

Result<std::u16string> ByteReader::ReadUcs2String() { return ReadTerminated<char16_t>(); }

Result<std::string> ByteReader::ReadAsciiString() { return ReadTerminated<char>(); }

}  // namespace vorn
