// The legacy BIOS's table of boot devices.
#pragma once

#include <span>

#include "platform/base/result.h"
#include "platform/protocols/legacy_bios.h"
#include "platform/uefi/protocol.h"

namespace vorn::post {

inline Result<EFI_LEGACY_BIOS_PROTOCOL*> LocateLegacyBios() {
  return uefi::Require<EFI_LEGACY_BIOS_PROTOCOL>();
}

// Both tables are the legacy BIOS's own, and it reads the priorities back from there.
struct BbsInfo {
  // Null for an index outside the table.
  BbsEntry* Find(size_t index) const { return index < devices.size() ? &devices[index] : nullptr; }

  std::span<const LegacyHddInfo> channels;
  std::span<BbsEntry> devices;
};

inline Result<BbsInfo> GetBbsInfo() {
  auto* bios = TRY(LocateLegacyBios());
  uint16_t channel_count = 0;
  uint16_t device_count = 0;
  LegacyHddInfo* channels = nullptr;
  BbsEntry* devices = nullptr;
  TRY(bios->GetBbsInfo(bios, &channel_count, &channels, &device_count, &devices));
  BbsInfo info;
  if (channels) info.channels = {channels, channel_count};
  if (devices) info.devices = {devices, device_count};
  return info;
}

}  // namespace vorn::post
