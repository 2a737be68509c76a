// The firmware's protocols that every string and form operation stands on.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/hii.h"
#include "platform/uefi/abi/image.h"

namespace vorn::engine {

struct HiiProtocols {
  EFI_HII_FONT_PROTOCOL* font;
  EFI_HII_DATABASE_PROTOCOL* database;
  EFI_HII_STRING_PROTOCOL* string;
  // Null until the firmware offers it. Only the variables that drivers keep need it.
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing;
};

Result<HiiProtocols> LocateHiiProtocols();

// The second version of the protocol, or else the first.
Result<EFI_UNICODE_COLLATION_PROTOCOL*> LocateUnicodeCollation();

}  // namespace vorn::engine
