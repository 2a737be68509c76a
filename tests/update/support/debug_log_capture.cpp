#include "tests/update/support/debug_log_capture.h"

#include <cstring>

#include "platform/base/global.h"

namespace vorn::test {
namespace {

constexpr size_t kHeaderSize = 40;

struct CapturedLog {
  std::string text;
};

EFI_STATUS Report(EFI_STATUS_CODE_TYPE type, uint32_t, uint32_t, const EFI_GUID*,
                  const void* data) {
  if (type != EFI_DEBUG_CODE || !data) return EFI_SUCCESS;
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint16_t size = 0;
  std::memcpy(&size, bytes + 2, sizeof(size));
  Global<CapturedLog>().text.append(reinterpret_cast<const char*>(bytes + kHeaderSize),
                                    size ? size - 1 : 0);
  return EFI_SUCCESS;
}

}  // namespace

DebugLogCapture::DebugLogCapture(Firmware& firmware) : protocol_{.ReportStatusCode = Report} {
  Global<CapturedLog>().text.clear();
  firmware.Install(protocol_);
}

DebugLogCapture::~DebugLogCapture() { Firmware::Current().Remove<EFI_STATUS_CODE_PROTOCOL>(); }

const std::string& DebugLogCapture::text() const { return Global<CapturedLog>().text; }

}  // namespace vorn::test
