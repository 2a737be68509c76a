#include "update/net/debug_log.h"

#include "platform/base/byte_writer.h"
#include "platform/base/text.h"
#include "platform/uefi/status_code.h"

namespace vorn::net {
namespace {

// The status-code data that precedes the text.
struct [[gnu::packed]] DebugCodeHeader {
  uint16_t header_size;
  uint16_t size;
  EFI_GUID type;
  uint32_t level;
  uint8_t reserved[16];
};
static_assert(sizeof(DebugCodeHeader) == 40);

constexpr EFI_GUID kStringDataType = "92D11080-496F-4D95-BE7E-037488382B0A"_guid;
constexpr size_t kTextBufferSize = 2008;
constexpr size_t kMaxTextLength = kTextBufferSize - 2;
constexpr std::string_view kOverflowMark = "... DEBUG BUFFER OVERFLOW!!!\n";
constexpr uint32_t kDebugCodeValue = 0x03000000;
constexpr uint32_t kAnyLevel = 0xFFFFFFFF;
constexpr size_t kBytesPerLine = 16;

}  // namespace

void LogLine(std::string_view format, std::span<const FormatArgument> arguments) {
  const auto* reporter = uefi::Locate<EFI_STATUS_CODE_PROTOCOL>();
  if (!reporter) return;
  std::string text = Narrow(WideVSPrint(0, Widen(format), arguments));
  if (text.empty() || text.back() != '\n') text.push_back('\n');
  if (text.size() > kMaxTextLength) {
    text.resize(kMaxTextLength - kOverflowMark.size());
    text.append(kOverflowMark);
  }
  ByteWriter data;
  data.Write(DebugCodeHeader{.header_size = sizeof(DebugCodeHeader),
                             .size = static_cast<uint16_t>(text.size() + 1),
                             .type = kStringDataType,
                             .level = kAnyLevel,
                             .reserved = {}});
  data.WriteAsciiString(text);
  uefi::ReportStatusCode(*reporter, EFI_DEBUG_CODE, kDebugCodeValue, data.bytes().data());
}

void LogBytes(std::string_view title, std::span<const uint8_t> bytes) {
  if (!uefi::Locate<EFI_STATUS_CODE_PROTOCOL>()) return;
  DebugPrint("%a (%d bytes)", title, bytes.size());
  for (size_t line = 0; line < bytes.size(); line += kBytesPerLine) {
    std::string run;
    for (const uint8_t byte : bytes.subspan(line, std::min(kBytesPerLine, bytes.size() - line))) {
      run += Narrow(WideSPrint(u"%02x", byte));
    }
    DebugPrint("%a", run);
  }
}

}  // namespace vorn::net
