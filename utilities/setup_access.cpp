#include "utilities/setup_access.h"

#include "platform/protocols/setup_services.h"
#include "platform/uefi/protocol.h"

namespace vorn::utilities {

Result<MutableByteSpan> FindCachedVariable(const uefi::VariableKey& key) {
  SetupServicesProtocol* services = TRY(uefi::Require<SetupServicesProtocol>());
  const std::u16string name(key.name);
  uint8_t* buffer = nullptr;
  size_t size = 0;
  TRY(services->FindCachedVariable(name.c_str(), &key.vendor, &buffer, &size));
  return MutableByteSpan(buffer, size);
}

}  // namespace vorn::utilities
