// Asking a driver for its settings and handing it new ones, directly or through the routing that
// finds the driver from the request's header.
#pragma once

#include <string>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/hii.h"

namespace vorn::uefi {

// The driver's answer to `request`.
Result<std::u16string> ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL& driver,
                                     const std::u16string& request);
// Everything the driver has, under whatever names it gives.
Result<std::u16string> ExtractAllConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL& driver);
Result<std::u16string> ExtractConfig(EFI_HII_CONFIG_ROUTING_PROTOCOL& routing,
                                     const std::u16string& request);
EFI_STATUS RouteConfig(EFI_HII_CONFIG_ROUTING_PROTOCOL& routing,
                       const std::u16string& configuration);
// The configuration that says `block` for the blocks of `request`.
Result<std::u16string> BlockToConfig(EFI_HII_CONFIG_ROUTING_PROTOCOL& routing,
                                     const std::u16string& request, ByteSpan block);

// What a driver is told when one of its questions is acted on. The driver may change `value`.
struct DriverCallback {
  EFI_BROWSER_ACTION action;
  EFI_QUESTION_ID question_id;
  EFI_IFR_TYPE type;
  EFI_IFR_TYPE_VALUE* value;
};

// Gives what the driver asks of the browser in return.
Result<EFI_BROWSER_ACTION_REQUEST> CallBack(EFI_HII_CONFIG_ACCESS_PROTOCOL& driver,
                                            const DriverCallback& call);

// Changes the browser's pending copy of a variable, as its driver would during a callback.
EFI_STATUS SendToBrowser(EFI_FORM_BROWSER2_PROTOCOL& browser, const EFI_GUID& vendor,
                         const char16_t* name, std::u16string configuration);

}  // namespace vorn::uefi
