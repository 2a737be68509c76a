// The update over the internet: the pages where the user picks how the machine reaches the
// network and enters an account or addresses, the connection in a fixed order (link, the update
// host's address, HTTP), the update index, and the download that ends in the flash.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/abi/types.h"

namespace vorn::frontend {

// What the update asks of the flash page that it was opened from.
class FlashPageLink {
 public:
  virtual ~FlashPageLink() = default;
  virtual void ShowFlashPage() = 0;
  // The text of the page's internet button.
  virtual void SetInternetState(EFI_STRING_ID text) = 0;
  // Checks, describes and after a question flashes the downloaded image.
  virtual void FlashDownloadedImage(ByteSpan image) = 0;
};

// True when the firmware's network stack is on. Otherwise it asks, turns it on and restarts the
// machine, so that the next start opens the flash utility again; false when the user declines or
// the settings could not be changed.
bool EnableNetworkStack();

void StartInternetUpdate(FlashPageLink& flash_page);

}  // namespace vorn::frontend
