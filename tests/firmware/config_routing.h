// HII configuration routing: a request goes to the driver whose device path its header names.
#pragma once

#include "platform/uefi/abi/hii.h"

namespace vorn::test {

class ConfigRouting : public EFI_HII_CONFIG_ROUTING_PROTOCOL {
 public:
  ConfigRouting();
};

}  // namespace vorn::test
