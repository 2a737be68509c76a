// A thin wrapper over an NVM Express controller's pass-through: admin commands, sent one at a
// time and waited for, and the walk over its namespaces.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/nvme.h"

namespace vorn::uefi {

// Sends `command` to the namespace it names and waits up to `timeout`, in 100 ns. The controller
// reads or fills `transfer`, which lies where the controller's IoAlign wants it.
inline EFI_STATUS SendAdminCommand(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL& controller,
                                   EFI_NVM_EXPRESS_COMMAND& command, MutableByteSpan transfer,
                                   uint64_t timeout) {
  EFI_NVM_EXPRESS_COMPLETION completion{};
  EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET packet{};
  packet.CommandTimeout = timeout;
  packet.TransferBuffer = transfer.data();
  packet.TransferLength = static_cast<uint32_t>(transfer.size());
  packet.QueueType = NVME_ADMIN_QUEUE;
  packet.NvmeCmd = &command;
  packet.NvmeCompletion = &completion;
  return controller.PassThru(&controller, command.Nsid, &packet, nullptr);
}

// The namespace after `namespace_id`, or the first after kFirstNamespace; EFI_NOT_FOUND after
// the last.
inline Result<uint32_t> NextNamespace(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL& controller,
                                      uint32_t namespace_id) {
  TRY(controller.GetNextNamespace(&controller, &namespace_id));
  return namespace_id;
}

}  // namespace vorn::uefi
