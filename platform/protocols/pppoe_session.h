// The record that the setup driver publishes once a PPPoE session is up, so that the board's
// network driver can carry IPv4 in that session's frames.
#pragma once

#include <array>

#include "platform/uefi/abi/types.h"

namespace vorn {

struct [[gnu::packed]] VornPppoeData {
  static constexpr EFI_GUID kGuid = "A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"_guid;

  uint8_t enable;
  std::array<uint8_t, 6> ClientAddress;
  std::array<uint8_t, 6> ServerAddress;
  uint8_t padding;
  uint16_t ether_type;  // Host order.
  uint8_t version_type;
  uint8_t code;
  uint16_t session_id;    // As carried in frames.
  uint16_t ppp_protocol;  // Host order.
};
static_assert(sizeof(VornPppoeData) == 22);

}  // namespace vorn
