#include "platform/uefi/hob.h"

#include "platform/base/byte_reader.h"
#include "platform/uefi/services.h"

namespace vorn::uefi {

std::vector<ByteSpan> FindHobsByType(EFI_HOB_TYPE type) {
  const auto* list = static_cast<const uint8_t*>(FindConfigurationTable(EFI_HOB_LIST_GUID));
  if (!list) return {};

  // The list has no stated size; it ends with its end block.
  constexpr size_t kMaxListSize = 256 * kMiB;
  ByteReader in(ByteSpan(list, kMaxListSize));
  std::vector<ByteSpan> found;
  while (const auto header = in.Peek<EFI_HOB_GENERIC_HEADER>()) {
    if (header->HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || header->HobLength < sizeof(*header))
      break;
    const auto block = in.Take(header->HobLength);
    if (!block) break;
    if (header->HobType == type) found.push_back(*block);
  }
  return found;
}

EFI_BOOT_MODE BootMode() {
  for (const ByteSpan block : FindHobsByType(EFI_HOB_TYPE_HANDOFF)) {
    if (const auto table = ByteReader(block).Read<EFI_HOB_HANDOFF_INFO_TABLE>())
      return table->BootMode;
  }
  return BOOT_WITH_FULL_CONFIGURATION;
}

}  // namespace vorn::uefi
