// Progress and error codes for the board's display and logs.
#pragma once

#include "platform/uefi/protocol.h"

enum EFI_STATUS_CODE_TYPE : uint32_t {
  EFI_PROGRESS_CODE = 1,
  EFI_DEBUG_CODE = 3,
  EFI_MAJOR_ERROR_CODE = 0x80000002,
};

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D2B2B828-0826-48A7-B3DF-983C006024F0"_guid;

  EFI_STATUS (*ReportStatusCode)(EFI_STATUS_CODE_TYPE Type, uint32_t Value, uint32_t Instance,
                                 const EFI_GUID* CallerId, const void* Data);
};

namespace vorn::uefi {

inline void ReportStatusCode(const EFI_STATUS_CODE_PROTOCOL& reporter, EFI_STATUS_CODE_TYPE type,
                             uint32_t value, const void* data = nullptr) {
  // A report is best effort by nature: no one need be listening, and a failure has no one to go to.
  IgnoreError(reporter.ReportStatusCode(type, value, 0, nullptr, data));
}

inline void ReportStatusCode(EFI_STATUS_CODE_TYPE type, uint32_t value) {
  if (const auto* reporter = Locate<EFI_STATUS_CODE_PROTOCOL>()) {
    ReportStatusCode(*reporter, type, value);
  }
}

}  // namespace vorn::uefi
