// Drives as the firmware's disk-information handles describe them.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/uefi/abi/nvme.h"
#include "platform/uefi/abi/pci.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/device_path.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {

// A drive's IDENTIFY data, by word.
struct Identify {
  std::string model;
  uint64_t sectors = 0;
  bool address48 = true;
  bool packet = false;
  uint32_t logical_sector_words = 0;  // 0: 512-byte sectors.

  Bytes Data() const {
    std::array<uint16_t, 256> words{};
    const std::string padded = (model + std::string(40, ' ')).substr(0, 40);
    for (size_t at = 0; at < 40; at += 2) {
      words[27 + at / 2] =
          static_cast<uint16_t>(uint8_t(padded[at]) << 8 | uint8_t(padded[at + 1]));
    }
    if (packet) words[0] = 0x8580;
    if (address48) {
      words[83] = 1u << 10;
      for (size_t word = 0; word < 4; ++word) words[100 + word] = uint16_t(sectors >> 16 * word);
    } else {
      words[60] = uint16_t(sectors);
      words[61] = uint16_t(sectors >> 16);
    }
    if (logical_sector_words) {
      words[106] = 0x5000;
      words[117] = uint16_t(logical_sector_words);
      words[118] = uint16_t(logical_sector_words >> 16);
    }
    return ToBytes(AsBytes(words));
  }
};

struct FakeDisk {
  EFI_DISK_INFO_PROTOCOL protocol{};
  uint32_t channel = 0;
  uint32_t device = 0;
  EFI_STATUS where_status = EFI_SUCCESS;
  EFI_STATUS identify_status = EFI_SUCCESS;
  Bytes identify;
};

inline FakeDisk& DiskOf(EFI_DISK_INFO_PROTOCOL* protocol) {
  return *reinterpret_cast<FakeDisk*>(protocol);
}

inline FakeDisk& AddDisk(std::deque<FakeDisk>& disks, const uefi::DevicePath& controller,
                         uint32_t channel, const Identify& data) {
  FakeDisk& disk = disks.emplace_back();
  disk.channel = channel;
  disk.identify = data.Data();
  disk.protocol.WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t* device) {
    *channel = DiskOf(self).channel;
    *device = DiskOf(self).device;
    return DiskOf(self).where_status;
  };
  disk.protocol.Identify = [](EFI_DISK_INFO_PROTOCOL* self, void* buffer, uint32_t* size) {
    FakeDisk& disk = DiskOf(self);
    if (IsError(disk.identify_status)) return disk.identify_status;
    std::ranges::copy(disk.identify, static_cast<uint8_t*>(buffer));
    *size = static_cast<uint32_t>(disk.identify.size());
    return EFI_SUCCESS;
  };
  const auto path = controller.With(DevicePathKind::kSata,
                                    AsBytes(std::array<uint16_t, 3>{uint16_t(channel), 0xFFFF, 0}));
  Firmware& firmware = Firmware::Current();
  firmware.Install(disk.protocol, firmware.handles().AddDevicePath(path));
  return disk;
}

// An NVMe controller as the firmware's pass-through protocol shows it: it answers Identify for
// itself and for its namespaces, into a buffer aligned as its mode asks.
struct FakeNvmeController {
  struct Namespace {
    uint32_t id;
    uint64_t blocks;
    uint8_t block_shift = 9;
  };
  static constexpr uint8_t kIdentify = 0x06;
  static constexpr uint32_t kAlignment = 64;

  EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL protocol{};
  EFI_NVM_EXPRESS_PASS_THRU_MODE mode{.Attributes = 0, .IoAlign = kAlignment, .NvmeVersion = 0};
  std::string model;
  std::vector<Namespace> namespaces;
  EFI_STATUS status = EFI_SUCCESS;  // What every command answers, if an error.

  static FakeNvmeController& Of(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL* protocol) {
    return *reinterpret_cast<FakeNvmeController*>(protocol);
  }

  const Namespace* Find(uint32_t id) const {
    const auto found = std::ranges::find(namespaces, id, &Namespace::id);
    return found == namespaces.end() ? nullptr : &*found;
  }

  EFI_STATUS Answer(uint32_t namespace_id, EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET& packet) const {
    if (IsError(status)) return status;
    const EFI_NVM_EXPRESS_COMMAND& command = *packet.NvmeCmd;
    if (reinterpret_cast<uintptr_t>(packet.TransferBuffer) % kAlignment != 0 ||
        packet.TransferLength < 4096 || packet.QueueType != NVME_ADMIN_QUEUE ||
        (command.Cdw0 & 0xFF) != kIdentify || !(command.Flags & CDW10_VALID) ||
        command.Nsid != namespace_id) {
      return EFI_INVALID_PARAMETER;
    }
    auto* data = static_cast<uint8_t*>(packet.TransferBuffer);
    std::fill_n(data, packet.TransferLength, uint8_t{0});
    if (command.Cdw10 == 1) {  // The controller.
      const std::string padded = (model + std::string(40, ' ')).substr(0, 40);
      std::ranges::copy(padded, data + 24);
      return EFI_SUCCESS;
    }
    const Namespace* space = Find(namespace_id);
    if (command.Cdw10 != 0 || !space) return EFI_INVALID_PARAMETER;
    std::memcpy(data, &space->blocks, sizeof(space->blocks));
    data[26] = 1;  // The second format, so that the index is read.
    data[128 + 4 + 2] = space->block_shift;
    return EFI_SUCCESS;
  }

  EFI_STATUS Next(uint32_t& id) const {
    if (id == EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL::kFirstNamespace) {
      if (namespaces.empty()) return EFI_NOT_FOUND;
      id = namespaces.front().id;
      return EFI_SUCCESS;
    }
    const auto at = std::ranges::find(namespaces, id, &Namespace::id);
    if (at == namespaces.end()) return EFI_INVALID_PARAMETER;
    if (at + 1 == namespaces.end()) return EFI_NOT_FOUND;
    id = (at + 1)->id;
    return EFI_SUCCESS;
  }
};

inline FakeNvmeController& AddNvmeController(std::deque<FakeNvmeController>& controllers,
                                             const uefi::DevicePath& path, std::string model,
                                             std::vector<FakeNvmeController::Namespace> spaces) {
  FakeNvmeController& controller = controllers.emplace_back();
  controller.model = std::move(model);
  controller.namespaces = std::move(spaces);
  controller.protocol.Mode = &controller.mode;
  controller.protocol.PassThru = [](EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL* self, uint32_t id,
                                    EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* packet, EFI_EVENT) {
    return FakeNvmeController::Of(self).Answer(id, *packet);
  };
  controller.protocol.GetNextNamespace = [](EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL* self,
                                            uint32_t* id) {
    return FakeNvmeController::Of(self).Next(*id);
  };
  Firmware& firmware = Firmware::Current();
  firmware.Install(controller.protocol, firmware.handles().AddDevicePath(path));
  return controller;
}

// A host bridge below which every storage controller is in AHCI mode.
inline void InstallAhciRootBridge(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& bridge) {
  constexpr uint8_t kAhciSubClass = 6;
  bridge.Pci.Read = [](EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, uint64_t,
                       size_t, void* buffer) {
    *static_cast<uint8_t*>(buffer) = kAhciSubClass;
    return EFI_SUCCESS;
  };
  Firmware::Current().Install(bridge);
}

}  // namespace vorn::test
