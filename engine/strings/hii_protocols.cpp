#include "engine/strings/hii_protocols.h"

#include "platform/uefi/protocol.h"

namespace vorn::engine {

Result<HiiProtocols> LocateHiiProtocols() {
  return HiiProtocols{TRY(uefi::Require<EFI_HII_FONT_PROTOCOL>()),
                      TRY(uefi::Require<EFI_HII_DATABASE_PROTOCOL>()),
                      TRY(uefi::Require<EFI_HII_STRING_PROTOCOL>()),
                      uefi::Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>()};
}

Result<EFI_UNICODE_COLLATION_PROTOCOL*> LocateUnicodeCollation() {
  using Collation = EFI_UNICODE_COLLATION_PROTOCOL;
  for (const EFI_GUID& version : {Collation::kGuid, Collation::kFirstVersionGuid}) {
    if (void* found = uefi::LocateInterface(version)) return static_cast<Collation*>(found);
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorn::engine
