/*
 * Parses configuration strings by taking fields off the front of a text view. Extract and Route
 * find the driver and hand it the whole string, while FromBlock and ToBlock only step over the
 * header and convert between a raw block and its offset, width and value elements. These two move
 * `progress` to each element before parsing it, so after an error it points at the element that
 * failed.
 */
#include "tests/firmware/config_routing.h"

#include <algorithm>

#include "platform/base/byte_writer.h"
#include "platform/base/config_hex.h"
#include "platform/base/text.h"
#include "platform/uefi/protocol.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

using Text = std::u16string_view;

// Takes `key` and the hex digits behind it off the front of the text.
Result<Text> TakeField(Text& text, Text key) {
  // A mismatch leaves the text as it was, and makes the order of the fields strict.
  if (!text.starts_with(key)) return EFI_INVALID_PARAMETER;
  const Text digits = text.substr(key.size(), CountHexDigits(text.substr(key.size())));
  text.remove_prefix(key.size() + digits.size());
  return digits;
}

// Resizing to four bytes pads a short number and cuts a long one, so the read below has exactly
// the bytes it needs.
Result<size_t> TakeNumber(Text& text, Text key) {
  Bytes number = HexStringToBuffer(TRY(TakeField(text, key)));
  number.resize(sizeof(uint32_t));
  return *ByteReader(number).Read<uint32_t>();
}

// Takes the header off and gives its path's digits.
Result<Text> TakeHeader(Text& text) {
  TRY(TakeField(text, u"GUID="));
  TRY(TakeField(text, u"&NAME="));
  return TakeField(text, u"&PATH=");
}

// Takes the text by value, so the caller's string keeps the header that the driver has to see.
// GUID and name are stepped over, not compared: the first driver with that path is chosen.
Result<EFI_HII_CONFIG_ACCESS_PROTOCOL*> DriverFor(Text text) {
  const Text wanted = TRY(TakeHeader(text));
  for (const EFI_HANDLE driver : Firmware::Current().hii().Drivers()) {
    const auto path = uefi::DevicePath::Of(driver);
    auto* access = uefi::ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
    if (access && path && EqualsIgnoringCase(BlockToConfigHex(path->bytes()), wanted))
      return access;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS Extract(EFI_HII_CONFIG_ROUTING_PROTOCOL*, const char16_t* request,
                   const char16_t** progress, char16_t** results) {
  *progress = request;
  auto* driver = TRY(DriverFor(TextOrEmpty(request)));
  // If the driver fails, the progress it reported stands; on success it is replaced by the end of
  // the string.
  TRY(driver->ExtractConfig(driver, request, progress, results));
  *progress = Text(request).end();
  return EFI_SUCCESS;
}

EFI_STATUS Route(EFI_HII_CONFIG_ROUTING_PROTOCOL*, const char16_t* configuration,
                 const char16_t** progress) {
  *progress = configuration;
  auto* driver = TRY(DriverFor(TextOrEmpty(configuration)));
  TRY(driver->RouteConfig(driver, configuration, progress));
  *progress = Text(configuration).end();
  return EFI_SUCCESS;
}

EFI_STATUS FromBlock(EFI_HII_CONFIG_ROUTING_PROTOCOL*, const char16_t* request,
                     const uint8_t* block, size_t size, char16_t** config,
                     const char16_t** progress) {
  *progress = request;
  Text rest = TextOrEmpty(request);
  TRY(TakeHeader(rest));
  // The answer opens with the header exactly as it was asked.
  std::u16string answer(request, rest.data());
  while (!rest.empty()) {
    *progress = rest.data();
    const size_t offset = TRY(TakeNumber(rest, u"&OFFSET="));
    const size_t width = TRY(TakeNumber(rest, u"&WIDTH="));
    const auto value = ByteReader(ByteSpan(block, size)).Slice(offset, width);
    // Slice gives nothing for an element that reaches outside the block.
    if (!value) return EFI_DEVICE_ERROR;
    // The element is repeated as written and its value added: "&OFFSET=0004&WIDTH=0001" over a
    // byte 0xAB becomes "&OFFSET=0004&WIDTH=0001&VALUE=ab".
    answer.append(*progress, rest.data()).append(u"&VALUE=");
    for (const char16_t digit : BufferToHexString(*value)) answer += ToAsciiLower(digit);
  }
  *progress = rest.data();
  *config = static_cast<char16_t*>(
      Firmware::Current().pool().Copy(ByteWriter().WriteUcs2String(answer).bytes()));
  return EFI_SUCCESS;
}

EFI_STATUS ToBlock(EFI_HII_CONFIG_ROUTING_PROTOCOL*, const char16_t* response, uint8_t* block,
                   size_t* size, const char16_t** progress) {
  *progress = response;
  Text rest = TextOrEmpty(response);
  TRY(TakeHeader(rest));
  size_t needed = 0;
  while (rest.starts_with(u"&OFFSET=")) {
    *progress = rest.data();
    const size_t offset = TRY(TakeNumber(rest, u"&OFFSET="));
    const size_t width = TRY(TakeNumber(rest, u"&WIDTH="));
    Bytes value = HexStringToBuffer(TRY(TakeField(rest, u"&VALUE=")));
    needed = std::max(needed, offset + width);
    // Goes on counting without writing, so the caller learns the full size. With a size of 8,
    // elements at 0 and 8 of widths 4 and 2 write the first only and report 10.
    if (needed > *size) continue;
    // The width decides how much is written, however many digits the value has.
    value.resize(width);
    TRY(WriteAt({block, *size}, offset, value));
  }
  *progress = Text(response).end();
  if (needed > *size) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  *size = needed - 1;  // The standard has it say the last byte that was written.
  return EFI_SUCCESS;
}

}  // namespace

// Extract, Route and FromBlock reach the drivers and the pool through Firmware::Current(), not
// through the protocol pointer they are given.
ConfigRouting::ConfigRouting()
    : EFI_HII_CONFIG_ROUTING_PROTOCOL{.ExtractConfig = Extract,
                                      .RouteConfig = Route,
                                      .BlockToConfig = FromBlock,
                                      .ConfigToBlock = ToBlock} {}

}  // namespace vorn::test
