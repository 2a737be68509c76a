// The update over the internet: the pages where the user picks how the machine reaches the
// network and enters an account or addresses, the connection in a fixed order (link, the update
// host's address, HTTP), the update index, and the download that ends in the flash.
#pragma once

#include "frontend/menu/layout_record.h"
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

// The ids of the internet update pop-up's items, by which its tests find them.
namespace net_update_page {

// The fixed address page asks for four addresses of four numbers each.
inline constexpr size_t kOctets = 4;
inline constexpr size_t kAddressRows = 4;

enum Item : ItemId {
  kShade = 0xAB032,
  kCard = 0xAB033,

  kTypePage = 0xAB035,
  kTypeTitle,
  kTypeText,
  kDhcp,
  kPppoe,
  kFixedIp,
  kTypeNext,
  kTypeCancel,

  kPppoePage = 0xAB03F,
  kPppoeTitle,
  kPppoeText,
  kAccountPrompt,
  kAccount,
  kPasswordPrompt,
  kPassword,
  kPppoeBack,
  kPppoeOk,

  kFixedPage = 0xAB049,
  kFixedTitle,
  kFixedText,
  kFirstAddressPrompt,                               // Four of them.
  kFirstOctet = kFirstAddressPrompt + kAddressRows,  // Sixteen.
  kFirstDot = kFirstOctet + kAddressRows * kOctets,  // Twelve.
  kFixedBack = kFirstDot + kAddressRows * (kOctets - 1),
  kFixedOk,

  kFoundPage = 0xAB071,
  kFoundTitle,
  kFoundLabel,
  kFoundName,
  kFoundQuestion,
  kDownloading,
  kFoundOk,
  kFoundCancel,

  kMessagePage = 0xAB07A,
  kMessageTitle,
  kMessageText,
  kMessageOk,
};

}  // namespace net_update_page

}  // namespace vorn::frontend
