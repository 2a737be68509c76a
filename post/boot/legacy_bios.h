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
  const BbsTables tables = TRY(ReadBbsTables(*bios));
  return BbsInfo{.channels = tables.channels, .devices = tables.devices};
}

}  // namespace vorn::post
