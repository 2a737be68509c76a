#include "platform/uefi/collation.h"

#include "platform/uefi/protocol.h"

namespace vorn::uefi {

Result<Collation> Collation::Locate() {
  using Protocol = EFI_UNICODE_COLLATION_PROTOCOL;
  for (const EFI_GUID& version : {Protocol::kGuid, Protocol::kFirstVersionGuid}) {
    if (void* found = LocateInterface(version)) return Collation(*static_cast<Protocol*>(found));
  }
  return EFI_NOT_FOUND;
}

bool Collation::Matches(const std::u16string& text, const std::u16string& pattern) const {
  return protocol_->MetaiMatch(protocol_, text.c_str(), pattern.c_str());
}

void Collation::ToUpper(std::u16string& text) const { protocol_->StrUpr(protocol_, text.data()); }

void Collation::ToLower(std::u16string& text) const { protocol_->StrLwr(protocol_, text.data()); }

}  // namespace vorn::uefi
