// The settings profiles on a USB drive: F2 saves the board's profile of the current settings as
// NAME.CMO, choosing a file loads one back, Control+F2 writes every setting as readable text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/uefi/abi/types.h"
#include "post/services/ports.h"

namespace vorn::frontend {

// Runs the page modally with the board's ProfileCallback, and then shows what was there. Without
// a USB stick it says so and fails with EFI_LOAD_ERROR.
EFI_STATUS ShowUsbProfilePage(void* callback);

// "Prompt [value]" for each shown setting, in page order.
std::vector<std::u16string> BuildSettingsText();
// UCS-2 with its byte-order mark: the time line, then the lines, each ending with CR LF.
Bytes SettingsTextFile(const EFI_TIME& stamp, const std::vector<std::u16string>& lines);

// Lends the page to the board's drivers through the setup services.
std::unique_ptr<post::SetupServicesPort> MakeProfilePageService();

}  // namespace vorn::frontend
