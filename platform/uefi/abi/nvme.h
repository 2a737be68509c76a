// NVM Express controllers, reached through the firmware's pass-through protocol.
#pragma once

#include "platform/uefi/abi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

struct EFI_NVM_EXPRESS_PASS_THRU_MODE {
  uint32_t Attributes;
  uint32_t IoAlign;
  uint32_t NvmeVersion;
};
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_MODE) == 12);

// Which of the command's double words the caller has set.
inline constexpr uint8_t CDW2_VALID = 0x01;
inline constexpr uint8_t CDW3_VALID = 0x02;
inline constexpr uint8_t CDW10_VALID = 0x04;
inline constexpr uint8_t CDW11_VALID = 0x08;
inline constexpr uint8_t CDW12_VALID = 0x10;
inline constexpr uint8_t CDW13_VALID = 0x20;
inline constexpr uint8_t CDW14_VALID = 0x40;
inline constexpr uint8_t CDW15_VALID = 0x80;

struct EFI_NVM_EXPRESS_COMMAND {
  uint32_t Cdw0;  // The opcode in bits 0 to 7, fused operation in 8 and 9.
  uint8_t Flags;
  uint32_t Nsid;
  uint32_t Cdw2;
  uint32_t Cdw3;
  uint32_t Cdw10;
  uint32_t Cdw11;
  uint32_t Cdw12;
  uint32_t Cdw13;
  uint32_t Cdw14;
  uint32_t Cdw15;
};
static_assert(sizeof(EFI_NVM_EXPRESS_COMMAND) == 44);

struct EFI_NVM_EXPRESS_COMPLETION {
  uint32_t DW0;
  uint32_t DW1;
  uint32_t DW2;
  uint32_t DW3;
};
static_assert(sizeof(EFI_NVM_EXPRESS_COMPLETION) == 16);

inline constexpr uint8_t NVME_ADMIN_QUEUE = 0x00;
inline constexpr uint8_t NVME_IO_QUEUE = 0x01;

struct EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET {
  uint64_t CommandTimeout;  // In units of 100 ns; 0 waits for ever.
  void* TransferBuffer;
  uint32_t TransferLength;
  void* MetadataBuffer;
  uint32_t MetadataLength;
  uint8_t QueueType;
  EFI_NVM_EXPRESS_COMMAND* NvmeCmd;
  EFI_NVM_EXPRESS_COMPLETION* NvmeCompletion;
};
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET) == 56);

struct EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
  static constexpr EFI_GUID kGuid = "52C78312-8EDC-4233-98F2-1A1AA5E388A5"_guid;
  using Self = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;
  // GetNextNamespace starts from this one and answers EFI_NOT_FOUND after the last.
  static constexpr uint32_t kFirstNamespace = 0xFFFFFFFF;
  // The namespace id that a command for the controller itself is sent to.
  static constexpr uint32_t kController = 0;

  EFI_NVM_EXPRESS_PASS_THRU_MODE* Mode;
  EFI_STATUS (*PassThru)(Self* This, uint32_t NamespaceId,
                         EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* Packet, EFI_EVENT Event);
  EFI_STATUS (*GetNextNamespace)(Self* This, uint32_t* NamespaceId);
  EFI_STATUS (*BuildDevicePath)(Self* This, uint32_t NamespaceId,
                                EFI_DEVICE_PATH_PROTOCOL** DevicePath);
  EFI_STATUS (*GetNamespace)(Self* This, EFI_DEVICE_PATH_PROTOCOL* DevicePath,
                             uint32_t* NamespaceId);
};
